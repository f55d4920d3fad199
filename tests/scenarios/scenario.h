/*
 * Feeds a script to the headless game and splits its output into one string per answer, with small
 * text searches to check them. A test takes a path from freshSave once and passes it to play as
 * often as it wants launches on the same save.
 */
#pragma once
// Runs the main scene on a script of protocol lines and hands back the answers.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/run_headless.h"

namespace scenario {

struct Result {
  int exitCode = 0;
  std::vector<std::string> lines;  // one answer per command
  std::string errors;
};

inline std::filesystem::path freshSave(const std::string& name) {
  const char* tmp = std::getenv("GAME_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path().string();
  dir /= "scenarios";
  std::filesystem::create_directories(dir);
  const auto path = dir / (name + ".db");
  // Leftovers of an earlier run go too: a stale write-ahead log or backup could bring old progress
  // into a new game. Tests need distinct names, or they would delete each other's saves.
  for (const char* suffix : {"", "-wal", "-shm", ".backup"}) std::filesystem::remove(path.string() + suffix);
  return path;
}

inline Result play(const std::string& script, const std::filesystem::path& save, uint64_t seed = 7) {
  headless::HeadlessOptions options;
  options.save = save.string();
  options.seed = seed;
  std::istringstream in(script);
  std::ostringstream out, err;
  Result r;
  r.exitCode = headless::runHeadless(options, in, out, err);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  r.errors = err.str();
  return r;
}

// The integer after "key": in a line of JSON (the first one), or -1.
inline long long number(const std::string& line, const std::string& key) {
  // The quotes and colon keep "Money" from matching "MoneyInt".
  const std::string marker = "\"" + key + "\":";
  const size_t at = line.find(marker);
  if (at == std::string::npos) return -1;
  size_t end = at + marker.size();
  const size_t begin = end;
  if (end < line.size() && line[end] == '-') ++end;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  // No digits, as when the value is an object or null, also gives -1.
  if (end == begin || (end == begin + 1 && line[begin] == '-')) return -1;
  return std::stoll(line.substr(begin, end - begin));
}

inline bool has(const std::string& line, const std::string& fragment) {
  return line.find(fragment) != std::string::npos;
}

}  // namespace scenario
