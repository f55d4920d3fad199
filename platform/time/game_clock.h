#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

// Game time in integer nanoseconds, so that waits compare exactly and runs repeat.
using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 1'000'000'000;

inline Ticks secondsToTicks(double s) { return Ticks(std::llround(s * double(kTicksPerSecond))); }
inline double ticksToSeconds(Ticks t) { return double(t) / double(kTicksPerSecond); }

class GameClock {
 public:
  // The time code sees now: the frame's time, or a routine's due time while it runs.
  Ticks now() const { return now_; }
  double seconds() const { return ticksToSeconds(now_); }
  Ticks frameTime() const { return frameTime_; }
  float deltaSeconds() const { return delta_; }
  uint64_t frameCount() const { return frames_; }
  uint64_t physicsSteps() const { return steps_; }

  // Driven by the frame loop.
  void beginFrame(Ticks dt) {
    frameTime_ += dt;
    now_ = frameTime_;
    delta_ = float(ticksToSeconds(dt));
    ++frames_;
  }
  void countPhysicsStep() { ++steps_; }
  // Routines see their own due time while they run.
  void setNow(Ticks t) { now_ = t; }
  void restoreFrameTime() { now_ = frameTime_; }

 private:
  Ticks now_ = 0;
  Ticks frameTime_ = 0;
  float delta_ = 0;
  uint64_t frames_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace eng
