#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/headless/event_recorder.h"
#include "app/headless/headless_options.h"
#include "app/headless/protocol_host.h"
#include "platform/scene/type_registry.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/time/game_clock.h"

namespace eng {
class Scene;
class SettingsStore;
class UiSystem;
}  // namespace eng

namespace app {
class GameSession;
}

namespace headless {

// Adds types beyond the engine's and the game's (tests register stand-ins here).
using RegisterTypes = std::function<void(eng::TypeRegistry&)>;

class HeadlessGame;

struct [[nodiscard]] OpenGameResult {
  std::unique_ptr<HeadlessGame> game;
  std::string error;  // why it could not start
  explicit operator bool() const { return game != nullptr; }
};

// The desktop's game session without a window: the settings store, a log whose lines
// also go to standard error (warnings and errors), haptics and the log recorded as
// events, a fake OS, and the UI's window fixed at the reference resolution. Frames are
// 1/60 s of game time each.
class HeadlessGame : public ProtocolHost {
 public:
  static OpenGameResult open(const HeadlessOptions& options, const RegisterTypes& extraTypes = {});
  ~HeadlessGame() override;
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  eng::Scene& scene() override;
  eng::UiSystem& ui() override { return *ui_; }
  eng::SettingsStore& store() override;
  EventRecorder& events() override { return events_; }
  eng::Log& log() { return log_; }

  // Each frame paced to the wall clock when running in real time.
  void runFrames(uint64_t count) override;
  void saveNow() override;

 private:
  explicit HeadlessGame(const HeadlessOptions& options);
  void paceFrame();

  HeadlessOptions options_;
  eng::Log log_;
  EventRecorder events_{log_};
  eng::FakeOs os_;  // a privacy-policy press never opens a browser
  std::unique_ptr<app::GameSession> session_;
  eng::UiSystem* ui_ = nullptr;

  // Real-time pacing: the wall time and game time it counts from (see paceFrame).
  bool paced_ = false;
  std::chrono::steady_clock::time_point wallStart_;
  eng::Ticks gameStart_ = 0;
};

}  // namespace headless
