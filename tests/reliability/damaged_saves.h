#pragma once
// Starts the headless runner on damaged variants of a real save (truncated, random bytes,
// flipped bits, a -wal or -journal of garbage beside, rows of the wrong type, absurd
// values, a changed schema, keys out of order; some with the backup damaged too) and
// checks each start: no crash or hang, a game to play, every damaged file kept aside
// byte for byte, and a restored backup holding every value the backup held.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace reliability {

struct DamageReport {
  int variants = 0;
  int crashes = 0;        // a signal, a hang, or an exit code other than 0
  int keptAside = 0;      // damaged saves kept aside exactly as they were
  int notKeptAside = 0;   // treated as damaged but not kept as found
  int restored = 0;       // played on from the backup
  int losses = 0;         // a restored backup lacking one of the backup's values
  int usedAsSound = 0;    // passed the full check: played as it stands (unreadable rows read as absent)
  int newGames = 0;       // damaged with no usable backup: a new game
  // By kind of damage: variants, treated as damaged (kept aside), played as they stand.
  struct Kind {
    int variants = 0, damaged = 0, asTheyStand = 0;
  };
  std::map<std::string, Kind> byKind;
  std::string firstFailure;
  void add(const DamageReport& o);
};

// `base` is a sound save with its backup beside it.
DamageReport runDamagedVariants(const std::filesystem::path& headless, const std::filesystem::path& base,
                                const std::filesystem::path& workDir, int first, int count, int stride);

}  // namespace reliability
