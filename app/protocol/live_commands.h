#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/protocol/event_recorder.h"
#include "app/protocol/protocol.h"

namespace app {
class GameSession;
}

namespace protocol {

// The protocol against a game a person plays at the same time (a desktop's scripted run,
// a browser page's console): the session's haptics and audio are the shell's own, so only
// log lines show up as events. The session must outlive it.
class LiveCommands {
 public:
  explicit LiveCommands(app::GameSession& session);
  ~LiveCommands();
  LiveCommands(const LiveCommands&) = delete;
  LiveCommands& operator=(const LiveCommands&) = delete;

  // The answer line to one command line (see Protocol::answer).
  std::optional<std::string> answer(std::string_view line) { return protocol_.answer(line); }
  Protocol& protocol() { return protocol_; }

 private:
  EventRecorder events_;
  Protocol protocol_;
};

}  // namespace protocol
