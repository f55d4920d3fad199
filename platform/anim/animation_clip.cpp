/*
 * Checks, prepares and samples the keyframe data of animator controllers. Validation reports
 * problems and changes nothing, while normalising rewrites the controller in place: it sorts keys
 * and events by time and gives rotations unit length. Sampling then relies on that order, because
 * it finds the two keys around a time by binary search. isNormalized tests for the same result, so
 * that a caller holding a shared controller can tell whether it needs a copy.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/anim/relative_path.h"

namespace eng {

namespace {

std::string number(float x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

// Key order is not reported, since normalising sorts the keys anyway. A key exactly at the clip
// length is accepted.
template <class Key>
void checkKeys(const std::vector<Key>& keys, float length, const std::string& where, std::vector<std::string>& errors) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const float t = keys[i].time;
    // NaN fails both comparisons, so without the isfinite test a NaN time would slip through as
    // valid.
    if (!std::isfinite(t) || t < 0)
      errors.push_back(at + ".time: " + number(t) + " is not a time from 0 on");
    else if (t > length)
      errors.push_back(at + ".time: " + number(t) + " is past the clip length " + number(length));
    if constexpr (std::is_same_v<Key, QuatKey>) {
      // This is the squared length, so 1e-12 stands for a length of 1e-6. Rotations below that
      // have no usable direction to normalise.
      const float len2 = glm::length2(keys[i].value);
      if (!std::isfinite(len2) || len2 < 1e-12f) errors.push_back(at + ".value: not a rotation");
    } else {
      const Vec3 v = keys[i].value;
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        errors.push_back(at + ".value: not a finite vector");
    }
  }
}

bool argumentKindIsSupported(const FieldValue& v) {
  return v.as<bool>() || v.as<int32_t>() || v.as<float>() || v.as<std::string>();
}

void checkClip(const AnimationClip& clip, const std::string& where, std::vector<std::string>& errors) {
  if (!std::isfinite(clip.length) || clip.length < 0) {
    errors.push_back(where + ".length: " + number(clip.length) + " is not a length in seconds");
    // Key and event times are measured against the length, so with a bad one the checks below
    // would only add misleading errors.
    return;
  }
  if (clip.loop && clip.length <= 0) errors.push_back(where + ".length: a looping clip needs a length above 0");
  // A length of 0.0005 is reported here, while 0 and 0.001 pass. A looping clip of length 0 is
  // caught by the check above instead.
  if (clip.length > 0 && clip.length < kMinClipLength)
    errors.push_back(where + ".length: the clip \"" + clip.name + "\" is " + number(clip.length) +
                     " s long; a clip lasts 0 s (a still pose) or at least " + number(kMinClipLength) + " s");
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const TransformTrack& t = clip.tracks[i];
    const std::string at = where + ".tracks[" + std::to_string(i) + "]";
    if (!isValidRelativePath(t.path)) errors.push_back(at + ".path: \"" + t.path + "\" has an empty segment");
    checkKeys(t.position, clip.length, at + ".position", errors);
    checkKeys(t.rotation, clip.length, at + ".rotation", errors);
    checkKeys(t.scale, clip.length, at + ".scale", errors);
  }
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEvent& e = clip.events[i];
    const std::string at = where + ".events[" + std::to_string(i) + "]";
    if (!std::isfinite(e.time) || e.time < 0)
      errors.push_back(at + ".time: " + number(e.time) + " is not a time from 0 on");
    else if (e.time > clip.length)
      errors.push_back(at + ".time: " + number(e.time) + " is past the clip length " + number(clip.length));
    if (e.method.empty()) errors.push_back(at + ".method: no method named");
    if (!argumentKindIsSupported(e.argument)) errors.push_back(at + ".argument: only int, float, string or bool");
  }
}

template <class Key>
bool sortedByTime(const std::vector<Key>& keys) {
  // Equal times count as sorted, which matches the stable sort below.
  return std::is_sorted(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

template <class Key>
void sortByTime(std::vector<Key>& keys) {
  // Stability matters for equal times: events at one time fire in their given order, and two keys
  // at one time make a jump, the first ending the approach and the second starting what follows.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The tolerance absorbs the rounding that normalising leaves behind; an exact test could reject a
// rotation that was just normalised.
bool unitLength(const Quat& q) { return std::abs(glm::length2(q) - 1.0f) < 1e-5f; }

// Index of the first key after `time`; keys [i-1] and [i] bracket it.
template <class Key>
size_t firstAfter(const std::vector<Key>& keys, float time) {
  // With keys at 0, 1 and 2, time 1 gives index 2 and time 2 gives 3, the size. A time before the
  // first key gives 0.
  return size_t(std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; }) -
                keys.begin());
}

}  // namespace

// Gathers the problems of the whole controller instead of stopping at the first. A condition on a
// flag that the controller does not list is no error, because such a flag reads as false.
std::vector<std::string> validateController(const AnimatorController& controller) {
  std::vector<std::string> errors;
  for (size_t i = 0; i < controller.flags.size(); ++i)
    if (controller.flags[i].name.empty()) errors.push_back("flags[" + std::to_string(i) + "].name: empty");
  for (size_t i = 0; i < controller.states.size(); ++i) {
    const AnimatorState& s = controller.states[i];
    const std::string at = "states[" + std::to_string(i) + "]";
    for (size_t c = 0; c < s.conditions.size(); ++c)
      if (s.conditions[c].flag.empty())
        errors.push_back(at + ".conditions[" + std::to_string(c) + "].flag: empty");
    checkClip(s.clip, at + ".clip", errors);
  }
  return errors;
}

void normalizeController(AnimatorController& controller) {
  for (AnimatorState& s : controller.states) {
    for (TransformTrack& t : s.clip.tracks) {
      sortByTime(t.position);
      sortByTime(t.rotation);
      sortByTime(t.scale);
      // A zero rotation is bad content (validation names it); play it as no turn.
      for (QuatKey& k : t.rotation)
        k.value = glm::length2(k.value) > 1e-12f ? glm::normalize(k.value) : identityQuat();
    }
    sortByTime(s.clip.events);
  }
}

// A zero rotation fails the unit length test, so a controller holding one is sent through
// normalizeController and gets the identity there.
bool isNormalized(const AnimatorController& controller) {
  for (const AnimatorState& s : controller.states) {
    for (const TransformTrack& t : s.clip.tracks) {
      if (!sortedByTime(t.position) || !sortedByTime(t.rotation) || !sortedByTime(t.scale)) return false;
      for (const QuatKey& k : t.rotation)
        if (!unitLength(k.value)) return false;
    }
    if (!sortedByTime(s.clip.events)) return false;
  }
  return true;
}

// Keys at 1 s with value 0 and at 3 s with value 10, sampled at 1.5 s: i is 1, the span is 2, the
// factor 0.25 and the result 2.5.
Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time) {
  const size_t i = firstAfter(keys, time);
  // An empty list also ends up here, and front() on it is undefined, so callers test for empty
  // first as applyPose does.
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const Vec3Key& a = keys[i - 1];
  const Vec3Key& b = keys[i];
  const float span = b.time - a.time;
  return span > 0 ? glm::mix(a.value, b.value, (time - a.time) / span) : b.value;
}

Quat sampleKeys(const std::vector<QuatKey>& keys, float time) {
  const size_t i = firstAfter(keys, time);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const QuatKey& a = keys[i - 1];
  const QuatKey& b = keys[i];
  const float span = b.time - a.time;
  // In sorted keys the time lies at or after a and before b, so the span is positive; the test
  // keeps a zero span out of the division.
  if (span <= 0) return b.value;
  // glm::slerp takes the shorter arc; its near-parallel branch is a plain lerp, hence the normalise.
  return glm::normalize(glm::slerp(a.value, b.value, (time - a.time) / span));
}

}  // namespace eng
