/*
 * Compares JsonWriter's text with exact expected JSON, and parses part of it again with
 * nlohmann::json as an independent reader. Numbers, nesting and string escaping are covered in
 * turn, the last through jsonQuoted and jsonError.
 */
#include "app/protocol/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace protocol {
namespace {

TEST(JsonWriter, NumbersAreShortestAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // NaN and infinity have no JSON number form, so null is expected for them. Whole floats keep
  // ".0", and negative zero keeps its sign.
  const Case cases[] = {
      {0.1f, "0.1"},
      {2.0f, "2.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1e20f, "1e+20"},
      {-1.5f, "-1.5"},
      {1.7559226f, "1.7559226"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& c : cases) {
    JsonWriter w;
    w.value(c.value);
    EXPECT_EQ(w.str(), c.text) << "float " << c.value;
    // A null cannot be read as a number, so only finite values are read back. The parser returns a
    // double, and narrowing it must give the same float. Since -0.0 equals 0.0 here, only the text
    // comparison above checks the sign.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(float(nlohmann::json::parse(w.str()).get<double>()), c.value);
    }
  }
  JsonWriter w;
  // The unsigned value is the largest 64-bit one and would not fit a signed integer. The last two
  // values are doubles, so they must print as the shortest double.
  w.beginArray().value(int32_t(-7)).value(uint64_t(18446744073709551615u)).value(16666667 / 1e9).value(1.1).endArray();
  EXPECT_EQ(w.str(), "[-7,18446744073709551615,0.016666667,1.1]");
}

TEST(JsonWriter, CommasAndNesting) {
  JsonWriter w;
  // Commas must follow from the nesting: none before the first item of an array or object, one
  // before later items, also after a nested, empty or raw value has closed.
  w.beginObject().key("a").beginArray().value(1).beginObject().field("b", true).endObject().endArray();
  w.key("c").null().key("d").beginObject().endObject().key("e").raw("[1,2]").field("f", "x").endObject();
  EXPECT_EQ(w.str(), R"({"a":[1,{"b":true}],"c":null,"d":{},"e":[1,2],"f":"x"})");
}

TEST(JsonWriter, TextIsEscapedAndAlwaysValidUtf8) {
  struct Case {
    std::string text;
    const char* json;
  };
  // Malformed UTF-8 becomes U+FFFD. The overlong, surrogate and out-of-range rows expect one
  // replacement for each byte, so the four-byte row gives four.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"\\", R"("say \"hi\"\\")"},
      {"a\nb\tc\r", R"("a\nb\tc\r")"},
      {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {"Дерево ё", "\"Дерево ё\""},
      {"\xff", R"("\ufffd")"},
      {"ok\xc3", R"("ok\ufffd")"},                            // cut short
      {"\xc0\xaf", R"("\ufffd\ufffd")"},                      // overlong '/'
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},            // a surrogate
      {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jsonQuoted(c.text), c.json) << c.text;
    // With exceptions turned off, parse returns a discarded value for bad JSON, so a failure is
    // reported for its row and the loop goes on.
    EXPECT_FALSE(nlohmann::json::parse(jsonQuoted(c.text), nullptr, false).is_discarded()) << c.text;
  }
  EXPECT_EQ(jsonError("bad \"x\""), R"({"error":"bad \"x\""})");
}

}  // namespace
}  // namespace protocol
