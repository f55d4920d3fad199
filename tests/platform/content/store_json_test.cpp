/*
 * Passes short JSON texts to readStoreJson and checks either the entries or the error text. Each
 * entry pairs a key with a variant, and std::get throws if the variant holds the other type, so
 * reading a value also checks how its type was chosen.
 */
#include "platform/content/store_json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(StoreJson, ReadsEachTypeInTheFilesOrder) {
  // Key b stands before a, so sorted output would fail, and b gives its value ahead of its type,
  // so member order inside an entry must not matter. The integer is the lowest an int32_t can
  // hold.
  auto read = readStoreJson(R"({"keys": {
      "b": {"value": -2147483648, "type": "int"},
      "a": {"type": "float", "value": 2},
      "c": {"type": "float", "value": 0.1},
      "d": {"type": "float", "value": null},
      "e": {"type": "float", "value": -3.4028234663852886e38}}})");
  ASSERT_TRUE(read) << read.error();
  const auto& e = *read;
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].key, "b");
  EXPECT_EQ(std::get<int32_t>(e[0].value), INT32_MIN);
  EXPECT_EQ(std::get<float>(e[1].value), 2.0f);
  EXPECT_EQ(std::get<float>(e[2].value), 0.1f) << "the float nearest to what is written";
  EXPECT_TRUE(std::isnan(std::get<float>(e[3].value))) << "null is how a NaN is written out";
  EXPECT_EQ(std::get<float>(e[4].value), -FLT_MAX);

  auto empty = readStoreJson(R"( {"keys": {}} )");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->empty());
}

TEST(StoreJson, SaysWhereTheTextStopsFitting) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"keys": {"MoneyInt": {"type": "int", "value": 1.5}}})", "key 'MoneyInt': an \"int\" value must be a whole number"},
      {R"({"keys": {"Money\u001bInt": 1}})", "key 'Money\\x1bInt': must be an object"},
      {R"({"keys": {}, "more": 1})", "unknown member 'more'"},
      {R"({"keys": {"a": {"type": "int", "value": true}}})", "\"value\" must be a number, not a true or false"},
      {R"({"keys": {"a": {"type": "int", "type": "int", "value": 1}}})", "\"type\" comes twice"},
      {"{\"keys\": {}", "not JSON at byte"},
  };
  // Only a fragment of the message is matched, so the reader may add a position or path around it.
  for (const auto& c : cases) {
    auto read = readStoreJson(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_NE(read.error().find(c.says), std::string::npos) << read.error();
  }
}

}  // namespace
}  // namespace eng
