#pragma once
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/field_value.h"

namespace eng {

// Keyframes: time in seconds from the start of the clip.
struct Vec3Key {
  float time = 0;
  Vec3 value{0, 0, 0};
};
struct QuatKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
};

// Keyframes on the local transform of one object under the animator. An empty list
// leaves that part of the transform alone. Positions and scales interpolate linearly,
// rotations along the shortest arc; before the first key the first value holds,
// after the last the last.
struct TransformTrack {
  // Relative to the animator's object: "" is the object itself, "0" its child 0,
  // "Arm/Hand" goes by names. A segment of digits only is a child index.
  std::string path;
  std::vector<Vec3Key> position;
  std::vector<QuatKey> rotation;
  std::vector<Vec3Key> scale;
};

// At `time`, calls `method` (through the type registry's method table) on every
// component of the animator's object whose type has it.
struct AnimationEvent {
  float time = 0;
  std::string method;
  // Passed to methods that take one (an int also serves a float method);
  // methods without an argument ignore it.
  FieldValue argument;
};

// A clip lasts 0 s (a still pose) or at least this long: a shorter one would pass through
// itself dozens of times in a single frame, which no frame can tell apart.
inline constexpr float kMinClipLength = 0.001f;

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<TransformTrack> tracks;
  std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
  std::string flag;
  bool value = true;  // the state needs the flag to hold this value
};

struct AnimatorState {
  std::string name;
  std::vector<AnimatorCondition> conditions;  // all must hold; none at all: always holds
  AnimationClip clip;
};

struct AnimatorFlag {
  std::string name;
  bool value = false;
};

// What an Animator plays. States are checked in order and the first whose conditions
// all hold plays, so a state without conditions placed last is the default. When no
// state holds the object keeps its pose. Entering a state plays its clip from time 0.
struct AnimatorController {
  std::vector<AnimatorFlag> flags;  // starting values; flags not listed start false
  std::vector<AnimatorState> states;
};

// Content problems, one line each, as "states[1].clip.events[0].time: ...", for the
// scene loader to prefix with its file and JSON path. Empty when the controller is sound.
std::vector<std::string> validateController(const AnimatorController& controller);

// Sorts keys and events by time (keeping the given order of equal times) and
// normalises rotations. Playback relies on this; setController and the library apply it.
void normalizeController(AnimatorController& controller);
bool isNormalized(const AnimatorController& controller);

// Values of a track at a time in seconds. The keys must be sorted and not empty.
Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time);
Quat sampleKeys(const std::vector<QuatKey>& keys, float time);

}  // namespace eng
