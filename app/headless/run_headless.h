#pragma once
#include <iosfwd>

#include "app/headless/headless_game.h"
#include "app/headless/headless_options.h"

namespace headless {

// The runner's own executable: reads the command line, then runs as runProcess does.
// Returns the exit code: 0 after quit or the end of the input, 1 when the game could not
// start or the scene check failed, 2 for a command line it cannot read (a script file
// that cannot be read included). `extraTypes`
// adds behaviours beyond the engine's and the game's (a test build's).
int runHeadless(int argc, char** argv, const RegisterTypes& extraTypes = {});

// With the options read (the game executable's --headless run): checks a scene
// (--check-scene), or runs the game on the protocol from standard input or the script,
// answering on standard output.
int runProcess(const HeadlessOptions& options, const RegisterTypes& extraTypes = {});

// The same on the streams given: the tests' way in. `in` is read unless options.script
// names a file; the game's log lines go to `err` unless options.quiet.
int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
                const RegisterTypes& extraTypes = {});

}  // namespace headless
