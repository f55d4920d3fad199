/*
 * Attaches an event recorder to a session's log and scene clock, and detaches the clock on
 * destruction.
 */
#include "app/protocol/live_commands.h"

#include "app/session/game_session.h"

namespace protocol {

LiveCommands::LiveCommands(app::GameSession& session) : events_(session.log()), protocol_(session, events_) {
  events_.setClock(&session.scene().clock());
}

LiveCommands::~LiveCommands() { events_.setClock(nullptr); }

}  // namespace protocol
