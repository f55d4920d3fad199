#pragma once
// Kills the headless runner with SIGKILL at random moments of play on the main scene
// (walking to trees and stones to collect, onto build sites and tiles to pay, onto the
// exchanger, buying upgrades in the house, pausing and resuming) and restarts it on the
// same save each time.
//
// A loss is a value the game answered after a successful pause (the `store` answer right
// after `pause` answered ok, while nothing runs) that is not there after the kill: a key
// of that answer missing, an upgrade level lower than it was, or, when the kill came while
// the game stood paused, any value other than the answered one. A save that no longer
// opens as a sound save after a kill counts as losing everything.
#include <cstdint>
#include <filesystem>
#include <string>

namespace reliability {

struct KillReport {
  int kills = 0;
  int killedWhilePaused = 0;
  int losses = 0;
  int unsoundAfterKill = 0;   // save or backup no longer passes the full check
  int crashes = 0;            // the runner ended by itself, not by the kill
  int pauses = 0, walks = 0, purchases = 0, grants = 0;
  int refusedCommands = 0;  // answered with an error (a walk to a place not there yet, say)
  // What the saves held at the end: progress made across all the kills.
  int sitesBuilt = 0, tilesOpened = 0, levelsBought = 0;
  std::string firstFailure;
  void add(const KillReport& o);
};

KillReport runKills(const std::filesystem::path& headless, const std::filesystem::path& workDir, int kills,
                    uint64_t seed);

}  // namespace reliability
