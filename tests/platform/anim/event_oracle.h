#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng::test {

// Renders a call the way the recording behaviour logs it: "Hit 3", "Note start", "Ping".
inline std::string describeCall(const std::string& method, const FieldValue& arg) {
  if (auto* i = arg.as<int32_t>()) return method + " " + std::to_string(*i);
  if (auto* f = arg.as<float>()) return method + " " + std::to_string(*f);
  if (auto* s = arg.as<std::string>()) return method + " " + *s;
  return method;
}

// What a clip's events should deliver, frame by frame, when playback starts at 0 and
// advances by `steps` seconds of clip time: the events of pass k of a looping clip sit
// at k * length + time, and each fires in the first frame whose end reaches it. Within a
// frame they come pass by pass, in event order. Written from the rule, not from the code:
// it lays out every pass on one time line instead of stepping a cursor.
inline std::vector<std::vector<std::string>> expectedEvents(const AnimationClip& clip, const std::vector<double>& steps) {
  std::vector<double> ends;
  double total = 0;
  for (double s : steps) ends.push_back(total += s);

  struct Due {
    double at;
    int pass;
    size_t index;
  };
  std::vector<Due> due;
  const double length = clip.length;
  const int passes = clip.loop ? int(std::floor(total / length)) + 1 : 1;
  for (int k = 0; k < passes; ++k)
    for (size_t i = 0; i < clip.events.size(); ++i) due.push_back({k * length + clip.events[i].time, k, i});

  std::vector<std::vector<Due>> perFrame(steps.size());
  for (const Due& d : due) {
    for (size_t f = 0; f < ends.size(); ++f) {
      const double reached = clip.loop ? ends[f] : std::min(ends[f], length);
      if (d.at <= reached) {
        perFrame[f].push_back(d);
        break;
      }
    }
  }
  std::vector<std::vector<std::string>> out(steps.size());
  for (size_t f = 0; f < perFrame.size(); ++f) {
    std::stable_sort(perFrame[f].begin(), perFrame[f].end(),
                     [](const Due& a, const Due& b) { return std::pair(a.pass, a.index) < std::pair(b.pass, b.index); });
    for (const Due& d : perFrame[f]) out[f].push_back(describeCall(clip.events[d.index].method, clip.events[d.index].argument));
  }
  return out;
}

// True when no event lies within `margin` seconds of a frame's end: the test data then
// has one right answer whatever the rounding of the accumulated time.
inline bool framesMissEvents(const AnimationClip& clip, const std::vector<double>& steps, double margin = 1e-7) {
  double total = 0;
  for (double s : steps) {
    total += s;
    const int passes = clip.loop ? int(total / clip.length) + 2 : 1;
    for (int k = 0; k < passes; ++k)
      for (const AnimationEvent& e : clip.events)
        if (std::abs(k * double(clip.length) + e.time - total) < margin) return false;
  }
  return true;
}

}  // namespace eng::test
