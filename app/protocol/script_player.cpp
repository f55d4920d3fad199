/*
 * Feeds a script to the protocol in steps: each beforeFrame() answers lines until one advances
 * time, and the open stream keeps the place for the next call.
 */
#include "app/protocol/script_player.h"

#include <iostream>

#include "app/session/game_session.h"

namespace protocol {

ScriptPlayer::ScriptPlayer(std::ifstream in, app::GameSession& session)
    : in_(std::move(in)), commands_(session) {}

ScriptOpenResult ScriptPlayer::open(const std::filesystem::path& file, app::GameSession& session) {
  std::ifstream in(file);
  if (!in) return eng::fail("cannot read the script " + file.string());
  return std::unique_ptr<ScriptPlayer>(new ScriptPlayer(std::move(in), session));
}

bool ScriptPlayer::beforeFrame() {
  std::string line;
  Protocol& protocol = commands_.protocol();
  while (!protocol.quitRequested() && std::getline(in_, line)) {
    if (auto reply = protocol.answer(line)) std::cout << *reply << '\n' << std::flush;
    if (protocol.lastAdvancedTime()) return true;
  }
  // Reached at the end of the file or after a quit, which leaves any later lines unread.
  return false;
}

}  // namespace protocol
