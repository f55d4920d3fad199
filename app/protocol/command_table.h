#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/protocol/command_args.h"

namespace protocol {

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

// The command groups, one file each; a new group is one more line in findCommand.
std::span<const CommandSpec> timeCommands();     // run, frames
std::span<const CommandSpec> pointerCommands();  // touch, stick, press
std::span<const CommandSpec> walkCommands();     // walk-to
std::span<const CommandSpec> queryCommands();    // get, state, store, find, events
std::span<const CommandSpec> controlCommands();  // call, pause, resume, quit, ad

// The command of that name in any group; null when there is none.
const CommandSpec* findCommand(std::string_view name);

}  // namespace protocol
