#include <gtest/gtest.h>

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
  EXPECT_EQ(os.openedPages().size(), 1u);
}

TEST(Services, DesktopRefusesUnsafeAddressesAndLogs) {
  Log log;
  LogCapture capture(log);
  DesktopOs os(&log);
  EXPECT_FALSE(os.openWebPage("file:///etc/passwd"));
  EXPECT_TRUE(capture.contains("refused"));
}

TEST(Services, LogSinksFilterByLevel) {
  Log log;
  LogCapture all(log);
  LogCapture errors(log, LogLevel::Error);
  log.info("hello");
  log.error("bad");
  EXPECT_EQ(all.entries().size(), 2u);
  ASSERT_EQ(errors.entries().size(), 1u);
  EXPECT_EQ(errors.entries()[0].message, "bad");
}
