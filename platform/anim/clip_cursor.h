#pragma once
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng {

// Where playback stands in one clip, and which events a step of time passes.
// Every event fires once per pass through the clip: the first step after a (re)start
// covers [0, t], later steps (previous, t]. A looping clip that wraps finishes its pass
// (events up to and including the clip's end), then goes on from 0 with the next pass.
struct ClipCursor {
  // A step that wraps more often than this drops the whole passes beyond it (their
  // events do not fire) and keeps the phase exact; only a clip far shorter than a
  // frame gets there.
  static constexpr int kMaxPassesPerStep = 256;
  // At most this many events are passed in one step; the rest of that step's are dropped
  // (and `eventsCut` says so), so that a clip crowded with events cannot stall a frame.
  static constexpr size_t kMaxEventsPerStep = 1024;

  double time = 0;      // seconds into the clip, within [0, length]
  bool atStart = true;  // the next step includes the events at time 0
  bool eventsCut = false;  // the last step passed more than kMaxEventsPerStep events

  void restart() {
    time = 0;
    atStart = true;
  }

  // Moves on by `seconds` (negative or not finite counts as 0) and appends the events passed, in
  // order. Returns true once a clip that does not loop has reached its end: further
  // steps pass nothing. A clip of length 0 is a still pose whose events fire once.
  bool advance(const AnimationClip& clip, double seconds, std::vector<const AnimationEvent*>& passed);
};

}  // namespace eng
