// A headless run loads only the shared libraries it uses: no window, sound or GPU library is
// mapped, or set up by the dynamic loader, before its first answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/app/headless/headless_test_support.h"
#include "tests/support/spawned_process.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

// Every library the dynamic loader set up for a run, as LD_DEBUG=libs names them.
std::set<std::string> librariesLoaded(const std::vector<std::string>& args, const ScratchDir& dir) {
  {
    std::ofstream(dir / "input.txt") << "frames 1\nquit\n";
  }
  setenv("LD_DEBUG", "libs", 1);  // read by the child's loader only
  const int status = eng::test::runToEnd(args, dir / "input.txt", dir / "output.txt", dir / "errors.txt", 60000);
  unsetenv("LD_DEBUG");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::set<std::string> out;
  std::ifstream errors(dir / "errors.txt");
  const std::string mark = "calling init: ";
  for (std::string line; std::getline(errors, line);)
    if (const size_t at = line.find(mark); at != std::string::npos)
      out.insert(fs::path(line.substr(at + mark.size())).filename().string());
  return out;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

// Every library that `exe --headless` sets up that none of the prefixes names.
std::vector<std::string> unexpectedLibraries(const std::vector<std::string>& allowed) {
  ScratchDir dir;
  std::vector<std::string> out;
  for (const char* exe : {GAME_EXE, HEADLESS_EXE}) {
    const std::set<std::string> loaded =
        librariesLoaded({exe, "--headless", "--quiet", "--save", (dir / "save.db").string()}, dir);
    EXPECT_TRUE(loaded.count("libc.so.6")) << exe << ": the loader's account was read";
    for (const std::string& library : loaded) {
      bool known = false;
      for (const std::string& prefix : allowed) known = known || library.rfind(prefix, 0) == 0;
      if (!known) out.push_back(std::string(exe) + ": " + library);
    }
  }
  return out;
}

TEST(SharedLibraries, AHeadlessRunLoadsOnlyTheRuntimesBulletAndSqlite) {
  std::vector<std::string> allowed = {"ld-linux",          "libc.so",            "libm.so",
                                      "libgcc_s",          "libstdc++",          "libBulletDynamics",
                                      "libBulletCollision", "libLinearMath",     "libsqlite3"};
  // The sanitizer build adds its runtimes, and its link keeps every Bullet library named
  // (none of the soft-body one's symbols is used).
  if (kSanitizerBuild) allowed.insert(allowed.end(), {"libasan", "libubsan", "libBulletSoftBody"});
  EXPECT_THAT(unexpectedLibraries(allowed), testing::IsEmpty());
}

// With Bullet's static archives (scripts/static-bullet.sh) Bullet, SQLite and the C++ runtime
// are inside the executables: the loader maps the C library and nothing else of its own.
TEST(SharedLibraries, WithStaticBulletAHeadlessRunLoadsOnlyTheCLibrary) {
  if (!GAME_STATIC_BULLET) GTEST_SKIP() << "built with Debian's shared Bullet";
  std::vector<std::string> allowed = {"ld-linux", "libc.so", "libm.so"};
  if (kSanitizerBuild) allowed.insert(allowed.end(), {"libasan", "libubsan", "libstdc++", "libgcc_s"});
  EXPECT_THAT(unexpectedLibraries(allowed), testing::IsEmpty());
}

}  // namespace headless::test
