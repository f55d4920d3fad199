/*
 * Finds a command by exact name, trying the groups in array order; the first match hides any later
 * namesake.
 */
#include "app/protocol/command_table.h"

#include <array>

namespace protocol {

const CommandSpec* findCommand(std::string_view name) {
  const std::array groups{timeCommands(), pointerCommands(), walkCommands(), queryCommands(), controlCommands()};
  for (auto group : groups)
    for (const CommandSpec& c : group)
      if (c.name == name) return &c;
  return nullptr;
}

}  // namespace protocol
