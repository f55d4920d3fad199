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
class FrameLoop;
class Scene;
class SettingsStore;
class UiSystem;
}  // namespace eng

namespace headless {

// Adds types beyond the engine's and the game's (tests register stand-ins here).
using RegisterTypes = std::function<void(eng::TypeRegistry&)>;

// Every type a scene file may name: the engine's, then the game's, then `extra`.
void registerAllTypes(eng::TypeRegistry& registry, const RegisterTypes& extra = {});

class HeadlessGame;

struct [[nodiscard]] OpenGameResult {
  std::unique_ptr<HeadlessGame> game;
  std::string error;  // why it could not start
  explicit operator bool() const { return game != nullptr; }
};

// The game's scene with everything it reaches of the outside world, without a window:
// the settings store, a log whose lines also go to standard error (warnings and errors),
// haptics and the log recorded as events, a fake OS, and the UI's window fixed at the
// reference resolution. Frames are 1/60 s of game time each.
class HeadlessGame : public ProtocolHost {
 public:
  static OpenGameResult open(const HeadlessOptions& options, const RegisterTypes& extraTypes = {});
  ~HeadlessGame() override;
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  eng::Scene& scene() override { return *scene_; }
  eng::UiSystem& ui() override { return *ui_; }
  eng::SettingsStore& store() override { return *store_; }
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
  eng::FakeOs os_;
  eng::TypeRegistry types_;
  std::unique_ptr<eng::SettingsStore> store_;
  std::unique_ptr<eng::Scene> scene_;
  std::unique_ptr<eng::FrameLoop> loop_;
  eng::UiSystem* ui_ = nullptr;

  // Real-time pacing: the wall time and game time it counts from (see paceFrame).
  bool paced_ = false;
  std::chrono::steady_clock::time_point wallStart_;
  eng::Ticks gameStart_ = 0;
};

}  // namespace headless
