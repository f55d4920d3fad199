/*
 * Exercises layoutText, which breaks coloured runs into lines that fit a box and places them by
 * alignment. The tests hand it measure as the width function and a line height of 20, so expected
 * positions follow from simple arithmetic. Wrapping is compared through lineTexts, which joins a
 * line's runs and ignores colour; colours and offsets are then read from the runs themselves.
 */
#include "render/text_layout.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::render;

namespace {

// Every character 10 pixels wide: layouts can be read off by counting.
float measure(std::string_view s) { return 10.0f * float(s.size()); }

// A line without text gives an empty string, so blank lines still count in the comparison.
std::vector<std::string> lineTexts(const TextBlock& b) {
  std::vector<std::string> out;
  for (auto& l : b.lines) {
    std::string s;
    for (auto& r : l.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

const Color kWhite{1, 1, 1, 1};
const Color kGold{1, 0.8f, 0.2f, 1};
const TextAlignment kTopLeft{HorizontalAlign::Left, VerticalAlign::Top};

}  // namespace

TEST(TextLayout, BreaksAtSpacesToFitTheBox) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // A line may fill the width exactly: "one two" is 7 characters, 70 pixels, and stays together in
  // a 70 pixel box.
  const Case cases[] = {
      {"one two three", 200, {"one two three"}},
      {"one two three", 70, {"one two", "three"}},
      {"one two three", 30, {"one", "two", "three"}},
      {"unbreakable", 30, {"unbreakable"}},         // too long: stays whole
      {"a\nb", 200, {"a", "b"}},                    // newline always breaks
      {"a\n\nb", 200, {"a", "", "b"}},              // an empty line keeps its place
      {"fits   exactly", 140, {"fits   exactly"}},  // 14 characters in 140 pixels
      {"wrap   here", 60, {"wrap", "here"}},        // no spaces at either end of a wrapped line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextBlock b = layoutText({{c.text, kWhite}}, Vec2(c.width, 500), 20, kTopLeft, measure);
    EXPECT_EQ(lineTexts(b), c.lines);
    EXPECT_FLOAT_EQ(b.height, 20.0f * float(c.lines.size()));
  }
}

TEST(TextLayout, KeepsColoursAcrossAWrap) {
  // "Tap Accept" takes exactly 100 pixels, so the gold run is split at its space. "now to play"
  // would need 110, so "play" wraps too.
  const std::vector<TextRun> runs = {{"Tap ", kWhite}, {"Accept now", kGold}, {" to play", kWhite}};
  const TextBlock b = layoutText(runs, Vec2(100, 200), 20, kTopLeft, measure);
  ASSERT_EQ(lineTexts(b), (std::vector<std::string>{"Tap Accept", "now to", "play"}));
  ASSERT_EQ(b.lines[0].runs.size(), 2u);
  EXPECT_EQ(b.lines[0].runs[1].color, kGold);
  // The space after "Tap" counts towards the offset: 4 characters, 40 pixels.
  EXPECT_FLOAT_EQ(b.lines[0].runs[1].x, 40.0f);
  EXPECT_EQ(b.lines[1].runs[0].text, "now");
  EXPECT_EQ(b.lines[1].runs[0].color, kGold);
  EXPECT_EQ(b.lines[1].runs[1].color, kWhite);
}

TEST(TextLayout, PlacesLinesByTheAlignment) {
  struct Case {
    TextAlignment align;
    float x, y;  // of the single line "abcd" (40 × 20) in a 100 × 60 box
  };
  // The free space is 100 - 40 = 60 across and 60 - 20 = 40 down; centring takes half of each,
  // right and bottom take all.
  const Case cases[] = {
      {{HorizontalAlign::Left, VerticalAlign::Top}, 0, 0},
      {{HorizontalAlign::Center, VerticalAlign::Middle}, 30, 20},
      {{HorizontalAlign::Right, VerticalAlign::Bottom}, 60, 40},
  };
  for (const Case& c : cases) {
    const TextBlock b = layoutText({{"abcd", kWhite}}, Vec2(100, 60), 20, c.align, measure);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_FLOAT_EQ(b.lines[0].runs[0].x, c.x);
    EXPECT_FLOAT_EQ(b.lines[0].y, c.y);
  }
  // Too tall for its box: a centred block overflows both ways evenly.
  const TextBlock tall = layoutText({{"a\nb\nc\nd", kWhite}}, Vec2(100, 40), 20, {}, measure);
  // Four lines make 80 pixels in a box of 40, so the block starts at (40 - 80) / 2 = -20 and ends
  // at 60.
  EXPECT_FLOAT_EQ(tall.lines.front().y, -20.0f);
  EXPECT_FLOAT_EQ(tall.lines.back().y + 20.0f, 60.0f);
}

TEST(TextLayout, EmptyTextHasNoLines) {
  EXPECT_TRUE(layoutText({}, Vec2(100, 100), 20, {}, measure).lines.empty());
}
