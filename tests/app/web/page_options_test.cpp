/*
 * Feeds command lines to parsePageOptions() and reads back the store values and the frame count,
 * or the error. The options come back as a value or an error text, so a test looks at the fields
 * only after a successful parse. Refusals are matched by a fragment of their text, not the whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/web/page_options.h"

using namespace app;

namespace {

PageOptionsResult parse(std::vector<std::string> args) {
  // Inserted before the pointers are taken: it moves the strings, which would leave earlier
  // pointers dangling.
  args.insert(args.begin(), "./this.program");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parsePageOptions(int(argv.size()), argv.data());
}

}  // namespace

TEST(PageOptions, NoneMeansThePlayersGame) {
  auto options = parse({});
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->storeValues.empty());
  EXPECT_EQ(options->framesThenHold, 0);
}

TEST(PageOptions, StoreValuesAndFramesAsTheAddressGivesThem) {
  auto options = parse({"--store", "ConsentAccept=1", "--store", "Passive_Value_0=0.5", "--frames", "150"});
  ASSERT_TRUE(options) << options.error();
  ASSERT_EQ(options->storeValues.size(), 2u);
  EXPECT_EQ(options->storeValues[0].key, "ConsentAccept");
  // std::get throws if the value was stored as the other type: "1" must become an integer, "0.5" a
  // float.
  EXPECT_EQ(std::get<int32_t>(options->storeValues[0].value), 1);
  EXPECT_EQ(std::get<float>(options->storeValues[1].value), 0.5f);
  EXPECT_EQ(options->framesThenHold, 150);
}

TEST(PageOptions, RefusesWhatTheGameCannotDo) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--store", "Bad"}, "KEY=VALUE"},
      {{"--store", "Money=lots"}, "not a"},
      {{"--frames", "0"}, "from 1 to 100000"},
      {{"--frames", "100001"}, "from 1 to 100000"},
      {{"--frames", "12x"}, "'12x'"},
      {{"--frames", ""}, "from 1 to 100000"},
      {{"--frames"}, "needs a value"},
      {{"--speed", "2"}, "unknown option --speed"},
  };
  for (const Case& c : cases) {
    auto options = parse(c.args);
    ASSERT_FALSE(options) << c.args.front();
    EXPECT_NE(options.error().find(c.says), std::string::npos) << options.error();
  }
}
