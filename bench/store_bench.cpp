// Committing one frame that changed 100 keys: our store against raw SQLite doing the same
// upserts in one transaction with reused prepared statements. Both use the same file
// settings (WAL, synchronous=NORMAL, exclusive locking) on fresh files in a temp folder
// ($TMPDIR). The ratio printed at the end compares medians from the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100;  // half ints, half floats, as the game's mix of keys

// Keys 0 to 49 get the first prefix and 50 to 99 the second, so the list runs from Upgrade_Level_0
// to Passive_Value_99. Both benchmarks rely on this split: an index below kKeys / 2 is written as
// an int, the rest as floats.
std::vector<std::string> frameKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back((i < kKeys / 2 ? "Upgrade_Level_" : "Passive_Value_") + std::to_string(i));
  return keys;
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X characters in place, so it needs a writable string. If it fails,
    // path_ stays empty and the destructor removes nothing.
    std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of a
    // destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool ok(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void rawSqliteFrame(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the database in it has been closed.
  TempDir dir;
  sqlite3* db = nullptr;
  // The checks stop at the first failure. Exclusive locking is set before WAL is entered, which
  // lets SQLite keep the WAL index in heap memory instead of a shared memory file.
  if (dir.path().empty() || sqlite3_open((dir.path() / "raw.db").c_str(), &db) != SQLITE_OK ||
      !ok(db, "PRAGMA locking_mode=EXCLUSIVE") || !ok(db, "PRAGMA journal_mode=WAL") ||
      !ok(db, "PRAGMA synchronous=NORMAL") ||
      !ok(db, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID")) {
    state.SkipWithError("cannot set up the raw database");
    // sqlite3_open can hand back a handle even when it fails, so this path closes it too; closing
    // a null handle does nothing.
    sqlite3_close(db);
    return;
  }
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_prepare_v3(db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
  sqlite3_prepare_v3(db,
                     "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);

  const auto keys = frameKeys();
  int32_t frame = 0;
  bool failed = false;
  // The first pass inserts the 100 rows and later passes take the ON CONFLICT branch. Because
  // frame rises each time, every key gets a new value: key 10 is 11 in frame 1 and 12 in frame 2.
  for (auto _ : state) {
    ++frame;
    failed |= sqlite3_step(begin) != SQLITE_DONE;
    sqlite3_reset(begin);
    for (int i = 0; i < kKeys; ++i) {
      // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so keys must stay
      // alive and unchanged through the loop.
      sqlite3_bind_text(upsert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      if (i < kKeys / 2) {
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, frame + i);
      } else {
        sqlite3_bind_text(upsert, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 3, static_cast<float>(frame + i) * 0.25f);
      }
      failed |= sqlite3_step(upsert) != SQLITE_DONE;
      // A reset readies the statement for its next run but keeps its bindings; all three are bound
      // again for the next key.
      sqlite3_reset(upsert);
    }
    failed |= sqlite3_step(commit) != SQLITE_DONE;
    sqlite3_reset(commit);
  }
  if (failed) state.SkipWithError("a raw statement failed");
  // Statements go before the connection, since sqlite3_close refuses to close while any are left.
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
}

void storeFrame(benchmark::State& state) {
  // Locals die in reverse order: the store first, then the log it was given, then the folder
  // holding its file.
  TempDir dir;
  eng::Log log;
  auto opened = eng::SqliteStore::open(dir.path() / "save.db", log);
  if (!opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  eng::SqliteStore& store = **opened;
  const auto keys = frameKeys();
  int32_t frame = 0;
  bool failed = false;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kKeys; ++i) {
      if (i < kKeys / 2)
        store.setInt(keys[i], frame + i);
      else
        store.setFloat(keys[i], static_cast<float>(frame + i) * 0.25f);
    }
    // The setters return nothing that is checked here, so failure is read from commitFailing after
    // each frame and remembered until the loop ends.
    store.commitFrame();
    failed |= store.commitFailing();
  }
  if (failed) state.SkipWithError("a commit failed");
}

// Aggregates such as the median exist only with more than one repetition. With an odd count the
// median is a measured value, here the fifth of nine in order.
constexpr int kRepetitions = 9;
BENCHMARK(rawSqliteFrame)->Name("raw_sqlite_frame_100_keys")->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(storeFrame)->Name("store_frame_100_keys")->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// Prints the usual table and keeps each benchmark's median, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour codes are used only when standard output is a terminal, so piped output stays plain
  // text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
        medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  // A median is absent when a filter left its benchmark out or its runs failed; then no ratio is
  // printed. Otherwise a raw median of 200 us and a store median of 250 us give 1.250, so above 1
  // the store is slower.
  int printRatio() const {
    auto raw = medians_.find("raw_sqlite_frame_100_keys");
    auto ours = medians_.find("store_frame_100_keys");
    if (raw == medians_.end() || ours == medians_.end()) {
      std::printf("ratio: both benchmarks must run (with repetitions) to compare them\n");
      return 0;
    }
    std::printf("\nframe of %d keys, medians: raw SQLite %.1f us, store %.1f us, ratio %.3f (goal: at most 1.3)\n", kKeys,
                raw->second, ours->second, ours->second / raw->second);
    // name, figure, anchor, goal, note (for bench/run-all)
    std::printf("row\tstore commit of a %d-key frame (us)\t%.1f\t%.1f\tratio <= 1.3\traw SQLite, same upserts\n", kKeys,
                ours->second, raw->second);
    return 0;
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Interleave the repetitions of both, so that load from elsewhere falls on both alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  // Placed right after the program name, so the same flag given by the user is parsed later and
  // wins. The vector holds only a pointer, so interleave must outlive it.
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  // Initialize removes the flags it knows and lowers count; whatever remains is reported as
  // unrecognized and ends the program with 1.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.printRatio();
}
