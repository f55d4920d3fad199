#pragma once
#include <cstdint>

#include "platform/base/math.h"

namespace eng {
class Scene;
class SettingsStore;
class UiSystem;
}  // namespace eng

namespace headless {

class EventRecorder;

inline constexpr int kFramesPerSecond = 60;
// The protocol's screen: pixels of the reference resolution.
inline constexpr float kScreenWidth = 1080;
inline constexpr float kScreenHeight = 1920;

// The running game the protocol drives: the headless runner's own world, or a desktop
// run that plays a script before its frames.
class ProtocolHost {
 public:
  virtual ~ProtocolHost() = default;
  virtual eng::Scene& scene() = 0;
  virtual eng::UiSystem& ui() = 0;
  virtual eng::SettingsStore& store() = 0;
  virtual EventRecorder& events() = 0;
  // Frames of exactly 1/60 s of game time each.
  virtual void runFrames(uint64_t count) = 0;
  // Commits the store at once (pause, resume, quit).
  virtual void saveNow() = 0;

  double seconds();  // game time
};

// A point of the protocol's screen (pixels of the reference resolution 1080×1920, origin
// at the bottom left, y up) as the UI system takes it (window pixels, origin at the top
// left, y down), through the first canvas, which fits the reference screen to the window.
eng::Vec2 screenToWindow(eng::UiSystem& ui, eng::Vec2 screen);

}  // namespace headless
