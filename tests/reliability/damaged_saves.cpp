/*
 * Puts copies of one sound save through numbered kinds of damage, starts the headless runner on
 * each copy and sorts the outcomes into a DamageReport. For each variant, runDamagedVariants
 * builds a fresh directory, lets one entry of kinds() alter the save, records the resulting bytes,
 * runs a short script and hands the result to judge. judge learns what the runner decided from the
 * files left in that directory, so the bytes have to be read before the start and the directory
 * emptied before the next variant. The generator is seeded from the variant number, so a failing
 * number can be run again by itself.
 */
#include "damaged_saves.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "tests/support/spawned_process.h"
#include "save_rows.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using eng::test::runToEnd;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the next step
// can read the whole file.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string randomBytes(std::mt19937_64& rng, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = char(rng());
  return s;
}

// Errors are dropped: a statement that fails leaves the save unchanged, which runDamagedVariants
// notices by comparing bytes. The close stands outside the condition because sqlite3_open can hand
// out a handle even when it fails.
void sql(const fs::path& file, const std::string& text) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

using Damage = std::function<void(const fs::path& save, std::mt19937_64& rng)>;

// A draw from 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the largest
// size_t.
size_t below(std::mt19937_64& rng, size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// Each kind of damage, one after the other by variant number.
const std::vector<std::pair<const char*, Damage>>& kinds() {
  // The position in this list is the variant number modulo its length, so adding or moving an
  // entry changes which damage a given number stands for.
  static const std::vector<std::pair<const char*, Damage>> k = {
      {"truncated", [](const fs::path& s, std::mt19937_64& rng) { fs::resize_file(s, below(rng, fs::file_size(s))); }},
      {"random bytes", [](const fs::path& s, std::mt19937_64& rng) {
         std::string b = readBytes(s);
         // The span stays inside the file: with 8192 bytes and `at` 8190, two bytes remain and n
         // is 1 or 2. As many bytes go in as come out, so the file keeps its length.
         const size_t at = below(rng, b.size()), n = 1 + below(rng, std::min<size_t>(b.size() - at, 4096));
         b.replace(at, n, randomBytes(rng, n));
         writeBytes(s, b);
       }},
      {"flipped bits", [](const fs::path& s, std::mt19937_64& rng) {
         std::string b = readBytes(s);
         // One to eight flips, each of one bit in one byte. Two flips can hit the same bit and
         // cancel out, so the save may end up unchanged.
         for (size_t i = 0, n = 1 + below(rng, 8); i < n; ++i) b[below(rng, b.size())] ^= char(1 << below(rng, 8));
         writeBytes(s, b);
       }},
      {"a -wal of garbage beside", [](const fs::path& s, std::mt19937_64& rng) {
         // SQLite finds a write-ahead log by adding -wal to the database's file name, so this
         // damage leaves the bytes of the save itself alone.
         writeBytes(s.string() + "-wal", randomBytes(rng, 32 + below(rng, 9000)));
       }},
      {"a -journal of garbage beside", [](const fs::path& s, std::mt19937_64& rng) {
         std::string j = randomBytes(rng, 512 + below(rng, 5000));
         // Half of them start as a real journal does, so SQLite takes them for a hot one.
         if (rng() % 2) j.replace(0, 8, std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8));
         writeBytes(s.string() + "-journal", j);
       }},
      {"rows of the wrong type", [](const fs::path& s, std::mt19937_64& rng) {
         // These statements keep the table's shape but make the type column and the stored value
         // disagree, or leave the type empty or unexpected.
         static const char* kChanges[] = {
             "UPDATE settings SET type = 'float' WHERE key = 'MoneyInt'",
             "UPDATE settings SET value = 'lots' WHERE key = 'MoneyInt'",
             "UPDATE settings SET value = x'00ff10' WHERE key LIKE 'Passive_Value_%'",
             "UPDATE settings SET type = 'int', value = 2.5 WHERE key LIKE 'Passive%'",
             "UPDATE settings SET type = NULL",
             "INSERT INTO settings VALUES('Sound', 'text', 'on') ON CONFLICT(key) DO UPDATE SET type = 'text'",
         };
         sql(s, kChanges[below(rng, std::size(kChanges))]);
       }},
      {"absurd values", [](const fs::path& s, std::mt19937_64& rng) {
         // Values at or past the edges of what a reader may assume: 9000000000000000000 fits
         // SQLite's 64-bit integer but not an int32_t, while -2147483648 and 2147483647 are the
         // int32_t limits. One key is empty, and another holds a line break and an escape
         // character, which would show if it were echoed raw.
         static const char* kChanges[] = {
             "UPDATE settings SET value = 9000000000000000000 WHERE key = 'MoneyInt'",
             "UPDATE settings SET value = -2147483648 WHERE type = 'int'",
             "UPDATE settings SET value = 1e300 WHERE type = 'float'",
             "UPDATE settings SET value = NULL WHERE type = 'float'",
             "INSERT OR REPLACE INTO settings VALUES('Upgrade_Level_0', 'int', 2147483647)",
             "INSERT OR REPLACE INTO settings VALUES('Vibration', 'int', 2)",
             "INSERT OR REPLACE INTO settings VALUES('', 'int', 1)",
             "INSERT OR REPLACE INTO settings VALUES(char(10) || '[error] forged' || char(27) || '[2J', 'int', 1)",
             "INSERT OR REPLACE INTO settings VALUES('MoneyInt', 'int', -1)",
         };
         sql(s, kChanges[below(rng, std::size(kChanges))]);
       }},
      {"a changed schema", [](const fs::path& s, std::mt19937_64& rng) {
         // sqlite3_exec runs all statements of a string, so the entry with DROP and CREATE leaves
         // an empty table without constraints. The extra table and the index leave the rows of
         // settings as they were.
         static const char* kChanges[] = {
             "DROP TABLE settings",
             "ALTER TABLE settings RENAME TO other",
             "CREATE TABLE extra(a)",
             "DROP TABLE settings; CREATE TABLE settings(key, type, value)",
             "CREATE INDEX by_value ON settings(value)",
         };
         sql(s, kChanges[below(rng, std::size(kChanges))]);
       }},
      {"keys out of order", [](const fs::path& s, std::mt19937_64& rng) {
         // One key's first letter changed in place so that it sorts last: the b-tree's order
         // breaks while every page stays whole (only the full check sees it).
         static const char* kKeys[] = {"BitcoinInt", "EfirInt", "MoneyInt", "OreInt"};
         std::string b = readBytes(s);
         // The search runs over the raw file and takes the first place where the key's text
         // occurs, whatever structure holds it. A key that is not found leaves the save untouched.
         const size_t i = b.find(kKeys[below(rng, std::size(kKeys))]);
         if (i == std::string::npos) return;
         // '~' sorts after all ASCII letters, so "MoneyInt" becomes "~oneyInt" with the same
         // length, and no record or page has to move.
         b[i] = '~';
         writeBytes(s, b);
       }},
  };
  return k;
}

// Only the first failure is kept; later ones show in the counters alone.
void note(DamageReport& r, const std::string& failure) {
  if (r.firstFailure.empty()) r.firstFailure = failure;
}

// The dot after the prefix matters: "save.db" matches "save.db.damaged-..." but not
// "save.db.backup.damaged-...", so save and backup can be looked up separately. Names with -wal,
// -journal or -shm are passed over because they belong to a database kept aside and are not the
// database.
std::optional<fs::path> keptAsideIn(const fs::path& dir, const std::string& prefix) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix + ".damaged-") && name.find("-wal") == std::string::npos &&
        name.find("-journal") == std::string::npos && name.find("-shm") == std::string::npos)
      return e.path();
  }
  return std::nullopt;
}

// Every value of `expected` in `answered`; else the first key that is not.
std::optional<std::string> firstMissing(const Rows& expected, const Rows& answered) {
  // Keys found only in `answered` are not looked at, so the runner may add some. An empty
  // `expected` has nothing to miss.
  for (const auto& [key, value] : expected) {
    auto it = answered.find(key);
    if (it == answered.end() || !sameValue(it->second, value)) return key;
  }
  return std::nullopt;
}

// `baseRows`: what the save held before it was damaged, when only files beside it were
// (a garbage -wal or -journal must not change the game); else empty.
void judge(const fs::path& dir, const std::string& what, int status, const std::string& saveBytes,
           const std::string& backupBytes, bool backupDamaged, const Rows& backupRows, const Rows* baseRows,
           DamageReport& r) {
  // A run that failed is counted as a crash and goes no further, since its files say nothing
  // reliable about the decision it took.
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ++r.crashes;
    note(r, what + ": the runner ended with status " + std::to_string(status) + ": " + readBytes(dir / "err.txt"));
    return;
  }
  std::string answer;
  {
    // The script's first command is `store`, so the first line of output is the answer to read.
    std::ifstream out(dir / "out.txt");
    std::getline(out, answer);
  }
  auto answered = rowsOfAnswer(answer);
  if (!answered) {
    ++r.crashes;
    note(r, what + ": no store answer: " + answer);
    return;
  }
  // A file kept aside is the sign that the runner took the save for damaged. Without one it played
  // the save as it stood, and the backup is not judged even if it was damaged.
  auto kept = keptAsideIn(dir, "save.db");
  if (!kept) {
    ++r.usedAsSound;
    if (baseRows)
      if (auto key = firstMissing(*baseRows, *answered)) {
        ++r.losses;
        note(r, what + ": the save beside a stray file lost " + *key);
      }
    return;
  }
  // The comparison is with the bytes read after the damage and before the start, so a copy that
  // was repaired or altered on the way counts as not kept.
  if (readBytes(*kept) == saveBytes) {
    ++r.keptAside;
  } else {
    ++r.notKeptAside;
    note(r, what + ": the damaged save was not kept as it was found");
  }
  // Here both files were damaged, so no values can be expected back. A backup kept exactly adds a
  // second count to keptAside for the same variant; without such a copy it is a failure only if
  // the file now in the backup's place does not pass the check.
  if (backupDamaged) {
    ++r.newGames;
    auto keptBackup = keptAsideIn(dir, "save.db.backup");
    if (keptBackup && readBytes(*keptBackup) == backupBytes) {
      ++r.keptAside;
    } else if (integrityOf(dir / "save.db.backup") != "ok") {
      ++r.notKeptAside;
      note(r, what + ": the damaged backup was not kept as it was found");
    }
    return;
  }
  ++r.restored;
  // The restored game is measured against the backup's rows, not the save's, as the backup may be
  // older.
  if (auto key = firstMissing(backupRows, *answered)) {
    ++r.losses;
    note(r, what + ": the restored game lacks " + *key + " as the backup held it");
  }
}

}  // namespace

void DamageReport::add(const DamageReport& o) {
  variants += o.variants;
  crashes += o.crashes;
  keptAside += o.keptAside;
  notKeptAside += o.notKeptAside;
  restored += o.restored;
  losses += o.losses;
  usedAsSound += o.usedAsSound;
  newGames += o.newGames;
  // Indexing byKind creates a zeroed entry for a kind this report has not met yet, so reports that
  // saw different kinds merge correctly.
  for (const auto& [name, k] : o.byKind) {
    byKind[name].variants += k.variants;
    byKind[name].damaged += k.damaged;
    byKind[name].asTheyStand += k.asTheyStand;
  }
  if (firstFailure.empty()) firstFailure = o.firstFailure;
}

DamageReport runDamagedVariants(const fs::path& headless, const fs::path& base, const fs::path& workDir, int first,
                                int count, int stride) {
  DamageReport r;
  const fs::path dir = workDir;
  const std::string baseBytes = readBytes(base), baseBackup = readBytes(base.string() + ".backup");
  // A file that cannot be read gives empty rows, and firstMissing then has nothing to compare, so
  // the value checks mean something only with a sound base and backup.
  const Rows backupRows = rowsOfFile(base.string() + ".backup").value_or(Rows{});
  const Rows baseRows = rowsOfFile(base).value_or(Rows{});
  fs::create_directories(dir);
  // The script lies outside the "v" directory because that one is deleted before each variant.
  writeBytes(workDir / "script.txt", "store\nquit\n");
  // `count` is the end of the numbering, not how many variants this call runs: first 1, count 10
  // and stride 4 give 1, 5 and 9.
  for (int i = first; i < count; i += stride) {
    // Starting empty keeps a file set aside in an earlier variant from being taken for this one's.
    fs::remove_all(dir / "v");
    fs::create_directories(dir / "v");
    const fs::path v = dir / "v";
    const fs::path save = v / "save.db", backup = v / "save.db.backup";
    writeBytes(save, baseBytes);
    writeBytes(backup, baseBackup);
    // Variant 13 gets seed 102948 and kind 13 % 9 = 4, the garbage journal, whichever worker runs
    // it.
    std::mt19937_64 rng(uint64_t(i) * 7919 + 1);
    const auto& [name, damage] = kinds()[size_t(i) % kinds().size()];
    damage(save, rng);
    // Must be taken before the runner starts. It also holds for damage that changed nothing, such
    // as a failed statement, and judge then expects the base's values in full.
    const bool onlyBeside = readBytes(save) == baseBytes;
    // Now and then a stray -wal beside as well, and one variant in eight with its backup damaged too.
    if (rng() % 5 == 0 && !fs::exists(save.string() + "-wal")) writeBytes(save.string() + "-wal", randomBytes(rng, 4096));
    const bool backupDamaged = rng() % 8 == 0;
    if (backupDamaged) writeBytes(backup, randomBytes(rng, 1 + below(rng, 8192)));
    // Read after the last damage and before the start, because the runner may move or rewrite both
    // files.
    const std::string saveBytes = readBytes(save), backupBytes = readBytes(backup);
    const int status = runToEnd({headless.string(), "--save", save.string(), "--quiet"}, workDir / "script.txt",
                                v / "out.txt", v / "err.txt", 60000);
    ++r.variants;
    // judge only adds to the report's totals, so the difference around the call shows what it
    // decided for this one variant.
    const int soundBefore = r.usedAsSound, keptBefore = r.keptAside + r.notKeptAside;
    judge(v, std::string(name) + " #" + std::to_string(i), status, saveBytes, backupBytes, backupDamaged, backupRows,
          onlyBeside ? &baseRows : nullptr, r);
    auto& kind = r.byKind[name];
    ++kind.variants;
    kind.asTheyStand += r.usedAsSound - soundBefore;
    // Capped at one, since a variant whose save and backup were both kept raises keptAside by two.
    // A crash raises neither figure, so a kind's variants can exceed the sum of the other two.
    kind.damaged += r.keptAside + r.notKeptAside > keptBefore ? 1 : 0;
  }
  fs::remove_all(dir / "v");
  return r;
}

}  // namespace reliability
