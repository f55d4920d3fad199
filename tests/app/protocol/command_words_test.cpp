/*
 * Runs tables of command lines through splitCommandWords, which yields either the words or an
 * error text. One table gives the exact words for lines that must split, and the other gives the
 * exact message for lines that must be refused.
 */
#include "app/protocol/command_words.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

TEST(CommandWords, SplitsAtBlanksAndKeepsQuotedSpaces) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // A pair of quotes with nothing between them still makes a word. Inside quotes a backslash is
  // dropped only before a quote or another backslash, so back\slash keeps its own.
  const Case cases[] = {
      {"run 5", {"run", "5"}},
      {"  touch \t down  10 20 \r", {"touch", "down", "10", "20"}},
      {R"(press "Canvas/Shop Panel/Buy")", {"press", "Canvas/Shop Panel/Buy"}},
      {R"(call Gadgets Say "a \"quoted\" word \\ here")", {"call", "Gadgets", "Say", R"(a "quoted" word \ here)"}},
      {R"(call Gadgets Say "")", {"call", "Gadgets", "Say", ""}},
      {R"(get a"b)", {"get", R"(a"b)"}},  // a quote inside a word is just a character
      {R"(call X Say "back\slash")", {"call", "X", "Say", R"(back\slash)"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    CommandWords split = splitCommandWords(c.line);
    // Stops here on a refusal, because *split holds words only after success.
    ASSERT_TRUE(split) << c.line << ": " << split.error();
    EXPECT_EQ(*split, c.words) << c.line;
  }
}

TEST(CommandWords, RefusesBrokenQuotes) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Columns count from 1. An unclosed quote is reported where it opens, column 7 after "press ",
  // while text after a closing quote is reported where that text starts, the slash at column 15.
  // In the second row the backslash escapes the last quote, so nothing closes the word.
  const Case cases[] = {
      {R"(press "Canvas/Shop)", "unclosed quote at column 7"},
      {R"(press "a\")", "unclosed quote at column 7"},
      {R"(press "Canvas"/Shop)", "text right after the closing quote at column 15"},
  };
  for (const auto& c : cases) {
    CommandWords split = splitCommandWords(c.line);
    ASSERT_FALSE(split) << c.line;
    EXPECT_EQ(split.error(), c.error) << c.line;
  }
}

}  // namespace
}  // namespace protocol
