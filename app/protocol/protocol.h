#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/protocol/state_sections.h"
#include "app/protocol/thumb_stick.h"
#include "platform/base/math.h"

#include "platform/base/result.h"

namespace app {
class GameSession;
using SaveResult = eng::Result<void>;
}

namespace eng {
class Scene;
class SettingsStore;
class UiSystem;
}  // namespace eng

namespace protocol {

class EventRecorder;

inline constexpr int kFramesPerSecond = 60;

// Runs one frame of game time when called: `runFrame` is that frame, the pacer decides
// when (a real-time run waits for the wall clock around it). None runs frames at once.
using FramePacer = std::function<void(const std::function<void()>& runFrame)>;

// The driver protocol over one running game: one command a line, one line of JSON back.
// It drives the session's scene and frame loop and reads what `events` recorded.
class Protocol {
 public:
  Protocol(app::GameSession& session, EventRecorder& events, FramePacer pacer = {});

  // The answer to one line; nothing for a blank line or a comment (a line whose first
  // non-blank character is '#').
  std::optional<std::string> answer(std::string_view line);
  bool quitRequested() const { return quit_; }
  // Whether the last line answered was a command that runs frames.
  bool lastAdvancedTime() const { return advancedTime_; }

  app::GameSession& session() { return session_; }
  eng::Scene& scene();
  eng::UiSystem& ui();
  eng::SettingsStore& store();
  EventRecorder& events() { return events_; }
  double seconds();  // game time

  // Game time for the commands: frames of 1/60 s, the held stick reporting before each.
  void runFrames(uint64_t count);
  // Frames until at least `seconds` more game time has passed.
  void runSeconds(double seconds);
  // Commits the store at once (quit; pause and resume go through the session). A failure
  // is remembered: the run then ends with the save short of what was answered.
  app::SaveResult saveNow();
  // The last save of a quit, or of the end of the run, did not reach the disk.
  bool endedUnsaved() const { return endedUnsaved_; }
  StateSections& stateSections() { return sections_; }
  ThumbStick& stick() { return stick_; }

  // What the commands remember between lines.
  bool touchDown = false;
  eng::Vec2 touchWindow{0, 0};  // where the `touch` finger is, window pixels
  bool paused = false;
  void requestQuit() { quit_ = true; }

 private:
  app::GameSession& session_;
  EventRecorder& events_;
  FramePacer pacer_;
  StateSections sections_;
  ThumbStick stick_;
  bool quit_ = false;
  bool endedUnsaved_ = false;
  bool advancedTime_ = false;
};

// Answers every line of `in` on `out`, each flushed at once, until `quit` or the end of
// the input (which is a quit too, answered as one); then commits the store (see
// endedUnsaved()).
void runProtocol(Protocol& protocol, std::istream& in, std::ostream& out);

}  // namespace protocol
