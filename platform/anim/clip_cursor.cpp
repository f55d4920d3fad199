#include "platform/anim/clip_cursor.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Appends the events with from < time <= to (from <= time when `withFrom`), while `out` holds
// fewer than `limit`; the events are sorted. Answers false when the limit cut some off.
bool collect(const AnimationClip& clip, double from, double to, bool withFrom, size_t limit,
             std::vector<const AnimationEvent*>& out) {
  const auto& events = clip.events;
  auto first = withFrom ? std::lower_bound(events.begin(), events.end(), from,
                                           [](const AnimationEvent& e, double t) { return double(e.time) < t; })
                        : std::upper_bound(events.begin(), events.end(), from,
                                           [](double t, const AnimationEvent& e) { return t < double(e.time); });
  for (auto it = first; it != events.end() && double(it->time) <= to; ++it) {
    if (out.size() >= limit) return false;
    out.push_back(&*it);
  }
  return true;
}
}  // namespace

bool ClipCursor::advance(const AnimationClip& clip, double seconds, std::vector<const AnimationEvent*>& passed) {
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;  // also NaN and infinity
  const size_t limit = passed.size() + kMaxEventsPerStep;
  eventsCut = false;
  const double length = clip.length > 0 ? double(clip.length) : 0.0;
  if (length == 0) {
    if (atStart) eventsCut = !collect(clip, 0, 0, true, limit, passed);
    atStart = false;
    time = 0;
    return true;
  }

  double from = std::clamp(time, 0.0, length);
  bool withFrom = atStart;
  atStart = false;
  double remaining = seconds;
  int passes = 0;
  for (;;) {
    const double to = from + remaining;
    if (to <= length || !clip.loop) {
      time = std::min(to, length);
      if (!collect(clip, from, time, withFrom, limit, passed)) eventsCut = true;
      return !clip.loop && time >= length;
    }
    // Finish this pass, then start the next one at 0.
    if (!collect(clip, from, length, withFrom, limit, passed)) eventsCut = true;
    remaining = to - length;
    from = 0;
    withFrom = true;
    if (++passes == kMaxPassesPerStep) remaining = std::fmod(remaining, length);
  }
}

}  // namespace eng
