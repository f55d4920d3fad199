/*
 * Covers the check on web addresses, the fake and desktop ways of opening a page, and the level
 * filter of log sinks. The desktop tests judge by the return value, by what a LogCapture saw and,
 * for child processes, by what /proc says, so that part needs Linux.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/services/log.h"
#include "platform/services/os_services.h"

using namespace eng;

TEST(Services, WebAddressesMustBeHttpOrHttpsWithoutTricks) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/policy", true},
      {"HTTP://example.org/policy", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"-https://example.org", false},
      {"", false},
  };
  for (auto& c : cases) EXPECT_EQ(isSafeWebAddress(c.url), c.ok) << c.url;
  FakeOs os;
  EXPECT_TRUE(os.openWebPage("https://example.org/policy"));
  EXPECT_FALSE(os.openWebPage("ftp://example.org"));
  // The refused ftp address must not be recorded as opened.
  EXPECT_EQ(os.openedPages().size(), 1u);
}

TEST(Services, DesktopRefusesUnsafeAddressesAndLogs) {
  Log log;
  LogCapture capture(log);
  DesktopOs os(&log);
  EXPECT_FALSE(os.openWebPage("file:///etc/passwd"));
  EXPECT_TRUE(capture.contains("refused"));
}

namespace {
// Children of this process that have exited and not been waited for.
int zombieChildren() {
  int count = 0;
  const std::string self = std::to_string(getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string line;
    // Many entries in /proc are not processes, and a process may end between the listing and this
    // read; both are passed over.
    if (!std::getline(in, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces, so read after its last ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // For "42 (a) b) Z 7 1" this leaves " Z 7 1", so the state is Z and the parent 7.
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    count += state == "Z" && ppid == self;
  }
  return count;
}
}  // namespace

TEST(Services, DesktopOpenerLeavesNoZombieHoweverOftenItIsPressed) {
  Log log;
  LogCapture capture(log);
  DesktopOs os(&log, "true");  // stands in for xdg-open: takes the address and exits
  // The count covers the whole test process, so a zombie left by an earlier test would spoil the
  // result.
  ASSERT_EQ(zombieChildren(), 0);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(os.openWebPage("https://example.org/policy"));
  // The openers exit on their own time; give them a moment to be reaped.
  for (int wait = 0; wait < 200 && zombieChildren() > 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(zombieChildren(), 0);
  EXPECT_FALSE(capture.contains("could not start"));

  DesktopOs missing(&log, "no-such-opener-program");
  // A program that cannot be started has to be reported to the caller, not just lost in the child.
  EXPECT_FALSE(missing.openWebPage("https://example.org/policy"));
  EXPECT_TRUE(capture.contains("could not start no-such-opener-program"));
}

TEST(Services, LogSinksFilterByLevel) {
  Log log;
  LogCapture all(log);
  // Both captures listen to the same log; only the level given here keeps "hello" out of this one.
  LogCapture errors(log, LogLevel::Error);
  log.info("hello");
  log.error("bad");
  EXPECT_EQ(all.entries().size(), 2u);
  ASSERT_EQ(errors.entries().size(), 1u);
  EXPECT_EQ(errors.entries()[0].message, "bad");
}
