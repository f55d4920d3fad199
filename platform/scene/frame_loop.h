#pragma once
#include <cstdint>
#include <vector>

#include "platform/time/game_clock.h"

namespace eng {

class Scene;
class SceneSystem;

struct FrameLoopSettings {
  Ticks physicsStep = 20'000'000;  // 0.02 s: 50 physics steps a second
  int maxStepsPerFrame = 5;        // a longer frame drops the rest of its steps
};

// Runs the frame order:
//   input events -> start hooks -> physics steps due (each: behaviours' step hooks,
//   the systems' step: physics world and trigger reports, routines waiting for a step)
//   -> behaviours' frame hooks -> systems' frame update (animation, effects)
//   -> routines -> deferred destroys -> systems' end of frame -> the store commits.
// Drawing is the shell's, after runFrame returns.
class FrameLoop {
 public:
  explicit FrameLoop(Scene& scene, FrameLoopSettings settings = {});

  void runFrame(Ticks dt);
  void runFrameSeconds(double dt) { runFrame(secondsToTicks(dt)); }
  // Frames of exactly 1/fps each, without rounding drift over long runs.
  void runFixedFrames(uint64_t count, int fps = 60);
  // Runs fixed frames until at least `seconds` more game time has passed.
  void runForSeconds(double seconds, int fps = 60);

  uint64_t droppedSteps() const { return dropped_; }
  const FrameLoopSettings& settings() const { return settings_; }
  float physicsStepSeconds() const { return float(ticksToSeconds(settings_.physicsStep)); }

 private:
  Scene& scene_;
  FrameLoopSettings settings_;
  Ticks accumulator_ = 0;
  uint64_t dropped_ = 0;
  uint64_t fixedFrames_ = 0;  // frames run by runFixedFrames, for exact totals
  int fixedFps_ = 0;
  Ticks fixedStart_ = 0;
  // The systems as the current phase began, kept between frames so that a frame allocates none.
  std::vector<SceneSystem*> systems_;
};

}  // namespace eng
