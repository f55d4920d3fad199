#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace app {

class GameSession;

// Scripted input for a desktop run: the headless runner's line protocol read from a
// file, so that a screenshot can show the game after a scripted few touches.
class ScriptInput {
 public:
  virtual ~ScriptInput() = default;
  // Runs what the script does before the next drawn frame (queue touches, press
  // buttons, advance game time through the session's frame loop). False once the
  // script has ended; the run then goes on without it.
  virtual bool beforeFrame(GameSession& session) = 0;
};

struct [[nodiscard]] ScriptOpenResult {
  std::unique_ptr<ScriptInput> script;
  std::string error;
  explicit operator bool() const { return script != nullptr; }
};

// Provided by the headless runner.
ScriptOpenResult openScriptInput(const std::filesystem::path& file, GameSession& session);

}  // namespace app
