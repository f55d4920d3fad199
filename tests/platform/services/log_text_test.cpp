/*
 * Runs a table of raw texts through escapedForLog and compares each with its exact logged form,
 * then checks that quotedForLog puts the same escapes inside single quotes.
 */
#include "platform/services/log_text.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(LogText, OutsideTextCannotBreakOrForgeALogLine) {
  // The text is a std::string so that a case can hold a zero byte; that literal needs its length
  // given (3 + 1 + 4 = 8), or it would end at "nul".
  struct Case {
    std::string text;
    std::string logged;
  } cases[] = {
      {"MoneyInt", "MoneyInt"},
      {"Монеты 💰", "Монеты 💰"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"key\n[error] forged line", "key\\n[error] forged line"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},  // the 8-bit CSI, as UTF-8
      {"\xff\xfe", "\\xff\\xfe"},           // not UTF-8
      {"\xe2\x82", "\\xe2\\x82"},           // a sequence cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"back\\slash 'quote'", "back\\\\slash \\'quote\\'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    EXPECT_EQ(escapedForLog(c.text), c.logged);
  }
  EXPECT_EQ(quotedForLog("it's\n"), "'it\\'s\\n'");
}

}  // namespace
}  // namespace eng
