/*
 * Plays one bot session from start to exit code: it opens the game, lets the player act through
 * the game's own protocol driver, saves, then reports the timeline. The driver works on the game's
 * session and events, so the game is held here until the end.
 */
#include "app/headless/bot/run_bot.h"

#include <fstream>
#include <ostream>

#include "app/headless/bot/bot_player.h"
#include "app/protocol/protocol.h"
#include "app/session/game_session.h"

namespace headless {

int runBot(const HeadlessOptions& given, std::ostream& out, std::ostream& err, const RegisterTypes& extraTypes) {
  HeadlessOptions options = given;
  options.quiet = true;  // standard error carries the bot's own lines
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::openForRun(options, err, extraTypes);
  if (!game) return app::kExitCannotOpen;
  protocol::Protocol driver = game->driver();
  bot::BotPlayer player(driver, {options.botMinutes, options.botOffers}, err);
  const bool done = player.play();
  // Saves even when time ran out. A failure is reported only after the table and the CSV, so the
  // timeline is still written.
  const app::SaveResult saved = driver.saveNow();

  err << "\n";
  player.timeline().writeTable(err);
  err << (done ? "every building finished\n" : "time ran out before every building was finished\n");
  out << std::flush;
  if (!options.timeline.empty()) {
    std::ofstream csv(options.timeline);
    player.timeline().writeCsv(csv);
    // Flushing before the test catches a file that never opened as well as a write that fails
    // late.
    if (!csv.flush()) {
      err << "cannot write the timeline " << options.timeline << "\n";
      return app::kExitCannotOpen;
    }
  }
  if (!saved) {
    err << "the save could not be written: " << saved.error() << "\n";
    return app::kExitCannotOpen;
  }
  return done ? 0 : 1;
}

}  // namespace headless
