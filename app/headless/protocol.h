#pragma once
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/headless/command_args.h"
#include "app/headless/state_sections.h"
#include "app/headless/thumb_stick.h"
#include "platform/base/math.h"

namespace headless {

class ProtocolHost;
class Protocol;

// One command of the protocol: its name, its usage line for messages, how many words
// may follow it, and what it does. `run` answers one line of JSON or throws CommandError.
struct CommandSpec {
  std::string_view name;
  std::string_view usage;
  size_t minArgs;
  size_t maxArgs;
  std::string (*run)(Protocol& session, const CommandArgs& args);
  bool advancesTime = false;  // runs frames (a scripted desktop run draws after it)
};

// The command groups, one file each.
std::span<const CommandSpec> timeCommands();     // run, frames
std::span<const CommandSpec> pointerCommands();  // touch, stick, press
std::span<const CommandSpec> walkCommands();     // walk-to
std::span<const CommandSpec> queryCommands();    // get, state, store, find, events
std::span<const CommandSpec> controlCommands();  // call, pause, resume, quit, ad

// The driver protocol over one running game: one command a line, one line of JSON back.
class Protocol {
 public:
  explicit Protocol(ProtocolHost& host);

  // The answer to one line; nothing for a blank line or a comment (a line whose first
  // non-blank character is '#').
  std::optional<std::string> answer(std::string_view line);
  bool quitRequested() const { return quit_; }
  // Whether the last line answered was a command that runs frames.
  bool lastAdvancedTime() const { return advancedTime_; }

  ProtocolHost& game() { return host_; }
  // Game time for the commands: frames of 1/60 s, the held stick reporting before each.
  void runFrames(uint64_t count);
  // Frames until at least `seconds` more game time has passed.
  void runSeconds(double seconds);
  StateSections& stateSections() { return sections_; }
  ThumbStick& stick() { return stick_; }

  // What the commands remember between lines.
  bool touchDown = false;
  eng::Vec2 touchWindow{0, 0};  // where the `touch` finger is, window pixels
  bool paused = false;
  void requestQuit() { quit_ = true; }

 private:
  ProtocolHost& host_;
  StateSections sections_;
  ThumbStick stick_;
  bool quit_ = false;
  bool advancedTime_ = false;
};

// Answers every line of `in` on `out`, each flushed at once, until `quit` or the end of
// the input (which is a quit too, answered as one); then commits the store.
void runProtocol(ProtocolHost& host, std::istream& in, std::ostream& out);

}  // namespace headless
