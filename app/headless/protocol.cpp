/*
 * Answers the line protocol: a line is split into words, the command is looked up in the groups'
 * tables, and its result or error becomes the reply. Protocol::answer() handles a single line for
 * a host with its own loop, while runProtocol() feeds it from a stream until the end. Commands
 * receive the Protocol itself, so they can advance the game through its frame methods, which keep
 * the stick held.
 */
#include "app/headless/protocol.h"

#include <array>
#include <istream>
#include <ostream>

#include "app/headless/command_words.h"
#include "app/headless/json_writer.h"
#include "app/headless/protocol_host.h"
#include "platform/scene/scene.h"

namespace headless {

namespace {

const CommandSpec* findCommand(std::string_view name) {
  const std::array groups{timeCommands(), pointerCommands(), walkCommands(), queryCommands(), controlCommands()};
  for (auto group : groups)
    for (const CommandSpec& c : group)
      if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

Protocol::Protocol(ProtocolHost& host) : host_(host), stick_(host) { addGameStateSections(sections_); }

std::optional<std::string> Protocol::answer(std::string_view line) {
  // Cleared first, so a blank line or an unknown command doesn't report the advance of the command
  // before it.
  advancedTime_ = false;
  // Carriage returns are skipped too, so an empty line from a file with Windows line ends still
  // counts as blank and gets no reply.
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  CommandWords split = splitCommandWords(line);
  if (!split) return jsonError(split.error);
  std::vector<std::string>& words = split.words;
  const std::string name = words.front();
  const CommandSpec* command = findCommand(name);
  if (!command) return jsonError("unknown command '" + name + "'");
  words.erase(words.begin());
  // The name is already removed, so the limits count arguments alone.
  if (words.size() < command->minArgs || words.size() > command->maxArgs)
    return jsonError(name + ": usage: " + std::string(command->usage));
  // Set before the command runs, so one that fails partway still counts as having advanced time.
  advancedTime_ = command->advancesTime;
  try {
    return command->run(*this, CommandArgs(name, std::move(words)));
  } catch (const CommandError& e) {
    return jsonError(e.what());
  }
}

// Goes one frame at a time because the stick is held anew before each; a single call for the whole
// count would hold it just once.
void Protocol::runFrames(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    stick_.hold();
    host_.runFrames(1);
  }
}

void Protocol::runSeconds(double seconds) {
  eng::Scene& scene = host_.scene();
  // Whole frames run until the clock reaches this time, so one and a half frames' worth of seconds
  // runs two frames, and zero runs none.
  const eng::Ticks until = scene.clock().frameTime() + eng::secondsToTicks(seconds);
  while (scene.clock().frameTime() < until) runFrames(1);
}

void runProtocol(ProtocolHost& host, std::istream& in, std::ostream& out) {
  Protocol protocol(host);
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
  // A quit, the end of the input and a broken output all lead here, so each of them saves.
  host.saveNow();
}

}  // namespace headless
