#pragma once
#include <iosfwd>

#include "app/headless/headless_game.h"
#include "app/headless/headless_options.h"

namespace headless {

// --bot: the bot plays the scene instead of the protocol's input. Its milestones and the
// closing timeline table go to `err`; with options.timeline the timeline is written as
// CSV too. The game's own log lines stay off `err` (they remain events). Returns 0 when
// every build site got finished, 1 when the game could not start, the CSV could not be
// written or the time ran out first.
int runBot(const HeadlessOptions& options, std::ostream& out, std::ostream& err, const RegisterTypes& extraTypes = {});

}  // namespace headless
