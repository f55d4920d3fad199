// A desktop run that plays a protocol script (`game --screenshot shot.png --script s.txt`):
// before each drawn frame the script runs up to its next command that advances game time,
// so the picture shows the game after scripted touches, presses and walks.
#include <fstream>
#include <iostream>

#include "app/headless/event_recorder.h"
#include "app/headless/protocol.h"
#include "app/headless/protocol_host.h"
#include "app/script_input.h"
#include "app/session/game_session.h"
#include "platform/ui/ui_system.h"

namespace app {

namespace {

// The protocol over the desktop's session. Its haptics are the desktop's own, so only
// log lines show up as events.
class SessionHost : public headless::ProtocolHost {
 public:
  explicit SessionHost(GameSession& session) : session_(session), events_(session.log()) {
    events_.setClock(&session.scene().clock());
  }
  ~SessionHost() override { events_.setClock(nullptr); }

  eng::Scene& scene() override { return session_.scene(); }
  eng::UiSystem& ui() override { return session_.scene().system<eng::UiSystem>(); }
  eng::SettingsStore& store() override { return session_.store(); }
  headless::EventRecorder& events() override { return events_; }
  void runFrames(uint64_t count) override { session_.loop().runFixedFrames(count, headless::kFramesPerSecond); }
  void saveNow() override { session_.store().save(); }

 private:
  GameSession& session_;
  headless::EventRecorder events_;
};

class ProtocolScript : public ScriptInput {
 public:
  ProtocolScript(std::ifstream in, GameSession& session) : in_(std::move(in)), host_(session), protocol_(host_) {}

  bool beforeFrame(GameSession&) override {
    std::string line;
    while (!protocol_.quitRequested() && std::getline(in_, line)) {
      // Answers go where the runner's go: standard output, one line each.
      if (auto reply = protocol_.answer(line)) std::cout << *reply << '\n' << std::flush;
      if (protocol_.lastAdvancedTime()) return true;
    }
    return false;
  }

 private:
  std::ifstream in_;
  SessionHost host_;
  headless::Protocol protocol_;
};

}  // namespace

ScriptOpenResult openScriptInput(const std::filesystem::path& file, GameSession& session) {
  std::ifstream in(file);
  if (!in) return {nullptr, "cannot read the script " + file.string()};
  return {std::make_unique<ProtocolScript>(std::move(in), session), {}};
}

}  // namespace app
