#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/protocol/live_commands.h"
#include "platform/base/result.h"

namespace app {
class GameSession;
}

namespace protocol {

class ScriptPlayer;

using ScriptOpenResult = eng::Result<std::unique_ptr<ScriptPlayer>>;

// Scripted input for a desktop run: the protocol read from a file, so that a screenshot
// can show the game after a scripted few touches. Answers go where the runner's go:
// standard output, one line each.
class ScriptPlayer {
 public:
  static ScriptOpenResult open(const std::filesystem::path& file, app::GameSession& session);
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Runs the script up to its next command that advances game time (queue touches, press
  // buttons, run frames through the session's frame loop). False once the script has
  // ended; the run then goes on without it.
  bool beforeFrame();

 private:
  ScriptPlayer(std::ifstream in, app::GameSession& session);

  std::ifstream in_;
  LiveCommands commands_;
};

}  // namespace protocol
