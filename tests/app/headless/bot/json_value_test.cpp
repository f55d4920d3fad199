/*
 * Checks the bot's JSON reader: parse() gives a value only for one whole, well-formed text, and
 * reading a value as the wrong kind gives a fallback instead of an error.
 */
#include "app/headless/bot/json_value.h"

#include <gtest/gtest.h>

using bot::JsonValue;

TEST(BotJson, ReadsWhatTheRunnerWrites) {
  const auto v = JsonValue::parse(
      R"({"t":12.5,"Loading":true,"wallets":{"Money":-3,"Ore":7},"nodes":[{"path":"A \"q\"\\b\u00e9"},null],"x":1e3})");
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ((*v)["t"].number(), 12.5);
  EXPECT_TRUE((*v)["Loading"].boolean());
  EXPECT_EQ((*v)["wallets"]["Money"].integer(), -3);
  EXPECT_EQ((*v)["wallets"]["Ore"].integer(), 7);
  ASSERT_EQ((*v)["nodes"].items().size(), 2u);
  EXPECT_EQ((*v)["nodes"].items()[0]["path"].text(), "A \"q\"\\b\xc3\xa9");
  EXPECT_TRUE((*v)["nodes"].items()[1].isNull());
  EXPECT_EQ((*v)["x"].integer(), 1000);
}

TEST(BotJson, MissingKeysAndOtherKindsReadAsTheFallback) {
  const auto v = JsonValue::parse(R"({"a":"text","b":[1]})");
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["a"].integer(7), 7);
  EXPECT_FALSE((*v)["a"].boolean());
  // A lookup in something that is not an object gives null, so lookups can be chained without
  // checks.
  EXPECT_TRUE((*v)["a"]["deeper"]["still"].isNull());
  EXPECT_TRUE((*v)["missing"].items().empty());
  EXPECT_EQ((*v)["b"].text(), "");
  EXPECT_FALSE(v->has("missing"));
}

TEST(BotJson, RefusesWhatIsNotOneWholeValue) {
  // "{} {}" and "[1] x" begin with a whole value and are refused for what follows it.
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "tru", "\"open", "{} {}", "[1] x", "nan", "{\"a\":\"\\u12\"}"})
    EXPECT_FALSE(JsonValue::parse(bad)) << bad;
  std::string deep(200, '[');
  deep += std::string(200, ']');
  EXPECT_FALSE(JsonValue::parse(deep)) << "nesting beyond any answer";
}
