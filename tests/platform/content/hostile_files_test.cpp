// Files built to exhaust memory are refused at the limit they pass, in memory that does not
// grow with what the file asks for. Each case runs in a child under an address-space cap.
#include <gtest/gtest.h>

#include <iostream>

#include "content_test_types.h"
#include "platform/content/scene_loader.h"
#include "tests/support/memory_limit.h"

using namespace eng;

namespace {

constexpr size_t kMemoryCapMb = 1024;

std::string repeat(std::string_view piece, size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// T0 is a leaf; each T<k> places T<k-1> ten times. `placements` copies of T<top> stand in
// the scene.
std::string templatesTenTimesOver(int top, int placements) {
  std::string s = R"({"templates": {"T0": {"id": "self", "name": "Leaf"})";
  for (int i = 1; i <= top; ++i) {
    s += ", \"T" + std::to_string(i) + "\": {\"id\": \"self\", \"name\": \"N\", \"children\": [";
    for (int k = 0; k < 10; ++k) s += std::string(k ? ", " : "") + "{\"template\": \"T" + std::to_string(i - 1) + "\"}";
    s += "]}";
  }
  s += R"(}, "objects": [)";
  for (int p = 0; p < placements; ++p) s += std::string(p ? ", " : "") + "{\"template\": \"T" + std::to_string(top) + "\"}";
  return s + "]}";
}

// A template holding an array of `length` numbers, placed `placements` times.
std::string longArrayPlacedOften(size_t length, int placements) {
  std::string s = R"({"templates": {"Fat": {"name": "Fat", "components": [{"type": "Everything", "fields": {"Counts": [)";
  for (size_t i = 0; i < length; ++i) s += i ? ",7" : "7";
  s += R"(]}}]}}, "objects": [)";
  for (int p = 0; p < placements; ++p) s += std::string(p ? ", " : "") + R"({"template": "Fat"})";
  return s + "]}";
}

struct HostileCase {
  const char* what;
  std::string text;
  std::string fragment;  // the one error the file gets
};

std::vector<HostileCase> cases() {
  return {
      {"eight million values", R"({"objects": [)" + repeat("0,", 8'000'000) + "0]}",
       "the file holds more than 4000000 JSON values"},
      {"sixteen megabytes of [", repeat("[", 16u << 20), "nested deeper than 256 levels"},
      {"five million nested objects", repeat(R"({"a":)", 5'000'000), "nested deeper than 256 levels"},
      {"nested children, closed", R"({"objects": [)" + repeat(R"({"children": [)", 1'000'000) +
                                      repeat("]}", 1'000'000) + "]}",
       "nested deeper than 256 levels"},
      {"ten templates, each placing the previous ten times", templatesTenTimesOver(9, 1),
       "placing template \"T5\" here (111111 objects): the scene expands to more than 200000 objects"},
      {"a template near the limit placed three hundred times", templatesTenTimesOver(5, 300),
       "placing template \"T5\" here (111111 objects): the scene expands to more than 200000 objects"},
      {"a template holding a long array placed many times", longArrayPlacedOften(100'000, 100),
       "placing template \"Fat\" here (100001 field values): the scene holds more than 2000000 field values"},
  };
}

}  // namespace

TEST(HostileFiles, AreRefusedAtTheLimitInBoundedMemory) {
  for (const HostileCase& c : cases()) {
    SCOPED_TRACE(c.what);
    const std::string failure = testsupport::underMemoryLimit(kMemoryCapMb, [&c] {
      SceneLoadResult r = checkSceneText(test::registry(), c.text, "hostile.json");
      if (r) return false;
      const bool right = r.error().size() == 1 && r.error()[0].message == c.fragment;
      if (!right) std::cerr << formatErrors(r.error()).substr(0, 2000);
      return right;
    });
    EXPECT_EQ(failure, "");
  }
}

TEST(HostileFiles, NumbersWhereComponentsGoAreRefusedWithoutRoomMadeForThem) {
  // Each of two million numbers is refused as a component; nothing is set aside for the
  // components they are not.
  const std::string text = R"({"objects": [{"components": [)" + repeat("0,", 2'000'000) + "0]}]}";
  const std::string failure = testsupport::underMemoryLimit(160, [&text] {
    SceneLoadResult r = checkSceneText(test::registry(), text, "hostile.json");
    return !r && r.error().size() == 1001u;
  });
  EXPECT_EQ(failure, "");
}
