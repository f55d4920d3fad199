#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_options.h"
#include "app/headless/run_headless.h"
#include "tests/app/headless/test_behaviours.h"
#include "tests/support/scratch_dir.h"

namespace headless::test {

namespace fs = std::filesystem;

using testsupport::ScratchDir;

inline std::string fixture(std::string_view name) {
  return (fs::path(GAME_SOURCE_DIR) / "tests/app/headless/fixtures" / name).string();
}

// The lines a process printed, without the line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct SessionOutput {
  int exitCode = -1;
  std::vector<std::string> lines;  // standard output, one answer a line
  std::string errors;              // standard error
};

// Runs the runner in-process on `script` with the test behaviours added.
inline SessionOutput runSession(const HeadlessOptions& options, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  SessionOutput result;
  result.exitCode = runHeadless(options, in, out, err, registerTestTypes);
  result.lines = linesOf(out.str());
  result.errors = err.str();
  return result;
}

// Every answer must be one JSON value; parse it or fail the test.
inline nlohmann::json parsed(const std::string& line) {
  auto j = nlohmann::json::parse(line, nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
  return j;
}

}  // namespace headless::test
