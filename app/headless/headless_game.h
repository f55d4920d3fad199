#pragma once
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/headless/audio_tape.h"
#include "app/headless/headless_options.h"
#include "app/protocol/event_recorder.h"
#include "app/protocol/protocol.h"
#include "platform/base/result.h"
#include "platform/scene/type_registry.h"
#include "platform/services/log.h"
#include "platform/services/os_services.h"
#include "platform/time/game_clock.h"

namespace app {
class GameSession;
}

namespace headless {

// Adds types beyond the engine's and the game's (tests register stand-ins here).
using RegisterTypes = std::function<void(eng::TypeRegistry&)>;

class HeadlessGame;

// The game, or why it could not start.
using OpenGameResult = eng::Result<std::unique_ptr<HeadlessGame>>;

// The desktop's game session without a window: the settings store, a log whose lines
// also go to standard error (as the desktop's do), haptics and the log recorded as
// events, a fake OS, and the UI's window fixed at the reference resolution.
class HeadlessGame {
 public:
  // The log's lines go to `logOut` (unless options.quiet), which must outlive the game.
  static OpenGameResult open(const HeadlessOptions& options, std::ostream& logOut,
                             const RegisterTypes& extraTypes = {});
  // The same for a run of the executable: null once why it could not start is said on `err`.
  static std::unique_ptr<HeadlessGame> openForRun(const HeadlessOptions& options, std::ostream& err,
                                                  const RegisterTypes& extraTypes);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  app::GameSession& session() { return *session_; }
  protocol::EventRecorder& events() { return events_; }
  eng::Log& log() { return log_; }
  // The protocol's frames: paced to the wall clock when running in real time, and heard
  // by the audio tape when recording; none when neither.
  protocol::FramePacer pacer();
  // The protocol driving this game, paced as above.
  protocol::Protocol driver() { return protocol::Protocol(session(), events(), pacer()); }
  // The recording of a --record-audio run, else null.
  AudioTape* tape() { return tape_.get(); }

 private:
  explicit HeadlessGame(const HeadlessOptions& options);
  void paceFrame(const std::function<void()>& runFrame);

  HeadlessOptions options_;
  eng::Log log_;
  protocol::EventRecorder events_{log_};
  eng::FakeOs os_;  // a privacy-policy press never opens a browser
  std::unique_ptr<AudioTape> tape_;  // attached before the scene starts, gone after it
  std::unique_ptr<app::GameSession> session_;

  // Real-time pacing: the wall time and game time it counts from (see paceFrame).
  bool paced_ = false;
  std::chrono::steady_clock::time_point wallStart_;
  eng::Ticks gameStart_ = 0;
};

}  // namespace headless
