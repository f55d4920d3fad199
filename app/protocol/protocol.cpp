/*
 * Runs commands, given one per line, against the game session. answer() splits a line, finds its
 * name in the command table and calls the command's function, which comes back through runFrames()
 * or runSeconds() when it needs game time. runProtocol() repeats that over a stream until the quit
 * flag is set, then commits the store.
 */
#include "app/protocol/protocol.h"

#include <istream>
#include <ostream>

#include "app/protocol/command_table.h"
#include "app/protocol/command_words.h"
#include "app/protocol/json_writer.h"
#include "app/session/game_session.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"

namespace protocol {

Protocol::Protocol(app::GameSession& session, EventRecorder& events, FramePacer pacer)
    : session_(session), events_(events), pacer_(std::move(pacer)), stick_(session) {
  addGameStateSections(sections_);
}

eng::Scene& Protocol::scene() { return session_.scene(); }
eng::UiSystem& Protocol::ui() { return session_.scene().system<eng::UiSystem>(); }
eng::SettingsStore& Protocol::store() { return session_.store(); }
double Protocol::seconds() { return scene().clock().seconds(); }
app::SaveResult Protocol::saveNow() {
  app::SaveResult saved = session_.saveNow();
  // Counts a failure only once a quit is requested, and a later successful save does not clear it.
  if (quit_) endedUnsaved_ = endedUnsaved_ || !saved;
  return saved;
}

std::optional<std::string> Protocol::answer(std::string_view line) {
  // Cleared before the early returns, so a blank, unknown or misused line does not count as
  // advancing time.
  advancedTime_ = false;
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  CommandWords split = splitCommandWords(line);
  if (!split) return jsonError(split.error());
  std::vector<std::string>& words = *split;
  const std::string name = words.front();
  const CommandSpec* command = findCommand(name);
  if (!command) return jsonError("unknown command '" + name + "'");
  // With the name gone, argument 0 is the word after it and the limits count arguments alone:
  // "touch down 5 6" has 3.
  words.erase(words.begin());
  if (words.size() < command->minArgs || words.size() > command->maxArgs)
    return jsonError(name + ": usage: " + std::string(command->usage));
  // Set before the run, so a command that throws partway still counts.
  advancedTime_ = command->advancesTime;
  try {
    return command->run(*this, CommandArgs(name, std::move(words)));
  } catch (const CommandError& e) {
    return jsonError(e.message());
  }
}

void Protocol::runFrames(uint64_t count) {
  const auto frame = [this] { session_.loop().runFixedFrames(1, kFramesPerSecond); };
  for (uint64_t i = 0; i < count; ++i) {
    stick_.hold();
    if (pacer_)
      pacer_(frame);
    else
      frame();
  }
}

void Protocol::runSeconds(double seconds) {
  eng::Scene& scene = this->scene();
  // The target is fixed once, in ticks; zero or negative seconds run no frame.
  const eng::Ticks until = scene.clock().frameTime() + eng::secondsToTicks(seconds);
  while (scene.clock().frameTime() < until) runFrames(1);
}

void runProtocol(Protocol& protocol, std::istream& in, std::ostream& out) {
  std::string line;
  while (!protocol.quitRequested()) {
    // The end of the input is a quit, answered like one.
    const bool ended = !std::getline(in, line);
    if (ended) line = "quit";
    if (auto reply = protocol.answer(line)) {
      out << *reply << '\n' << std::flush;
      // Nobody is listening any more: stop as a quit would.
      if (!out) break;
    }
    if (ended) break;
  }
  // Needed when the output failed without a quit, and must precede saveNow(), which records
  // failures only after one.
  protocol.requestQuit();
  (void)protocol.saveNow();  // a failure is in endedUnsaved()
}

}  // namespace protocol
