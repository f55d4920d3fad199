/*
 * Text with colour tags goes into parseColorTags with a base colour and comes out as runs of text,
 * each with one colour. A tag takes effect only when it is well formed and has its partner;
 * otherwise its characters stay in the text. plainText follows the same rules but gives back only
 * the text. The last test feeds in broken and shortened input to check the bounds.
 */
#include <gtest/gtest.h>

#include "platform/ui/color_tags.h"

using namespace eng;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

struct TagCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

}  // namespace

TEST(ColorTags, TableOfGoodAndBadTags) {
  // A close tag pairs with the nearest open one, so in "one unclosed of two" the green pair works
  // and the red tag before it stays as text. Neighbouring runs of equal colour are joined, also
  // across removed tags: "x", an empty pair and "y" give the single run "xy". The alpha digits 80
  // are 128 of 255, about 0.502.
  const std::vector<TagCase> cases = {
      {"no tags", "Level 3", {{"Level 3", kWhite}}},
      {"empty text", "", {}},
      // The upgrade description's own form: a second line in green.
      {"description", "Increase from\n2 to <color=#00ff00ff>3</color>",
       {{"Increase from\n2 to ", kWhite}, {"3", kGreen}}},
      {"six digits mean opaque", "<color=#FF0000>hot</color>", {{"hot", kRed}}},
      {"upper-case tag name and digits", "<COLOR=#00FF00FF>go</Color>", {{"go", kGreen}}},
      {"half alpha", "<color=#ff000080>a</color>", {{"a", Color{1, 0, 0, 128 / 255.0f}}}},
      {"nested", "a<color=#ff0000ff>b<color=#00ff00ff>c</color>d</color>e",
       {{"a", kWhite}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kWhite}}},
      {"adjacent same colour merges", "<color=#00ff00ff>1</color><color=#00ff00ff>2</color>", {{"12", kGreen}}},
      {"empty pair leaves nothing", "x<color=#00ff00ff></color>y", {{"xy", kWhite}}},
      // Anything not understood stays as typed.
      {"unknown tag", "<b>bold</b>", {{"<b>bold</b>", kWhite}}},
      {"named colour", "<color=red>x</color>", {{"<color=red>x</color>", kWhite}}},
      {"seven digits", "<color=#00ff00f>x</color>", {{"<color=#00ff00f>x</color>", kWhite}}},
      {"bad hex digit", "<color=#00gg00ff>x</color>", {{"<color=#00gg00ff>x</color>", kWhite}}},
      {"no closing bracket", "<color=#00ff00ff x</color>", {{"<color=#00ff00ff x</color>", kWhite}}},
      {"spaces in tag", "<color = #00ff00ff>x</color>", {{"<color = #00ff00ff>x</color>", kWhite}}},
      {"unclosed open", "a<color=#00ff00ff>b", {{"a<color=#00ff00ff>b", kWhite}}},
      {"stray close", "a</color>b", {{"a</color>b", kWhite}}},
      {"close before open", "</color><color=#00ff00ff>x", {{"</color><color=#00ff00ff>x", kWhite}}},
      {"one unclosed of two", "<color=#ff0000ff>a<color=#00ff00ff>b</color>",
       {{"<color=#ff0000ff>a", kWhite}, {"b", kGreen}}},
      {"extra close after pair", "<color=#00ff00ff>a</color></color>", {{"a", kGreen}, {"</color>", kWhite}}},
      {"lone brackets", "1 < 2 > 0 <", {{"1 < 2 > 0 <", kWhite}}},
      {"tag cut off at the end", "x<color=#00ff", {{"x<color=#00ff", kWhite}}},
      {"close cut off at the end", "<color=#00ff00ff>x</colo", {{"<color=#00ff00ff>x</colo", kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto runs = parseColorTags(c.text, kWhite);
    // Stops this test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << i;
      // A small tolerance, since channels come from dividing a byte by 255 and may differ in the
      // last bits.
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6f) << i;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6f) << i;
    }
  }
}

TEST(ColorTags, LabelAlphaFadesTaggedTextToo) {
  const auto runs = parseColorTags("a<color=#00ff00ff>b</color>", Color{1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, (Color{1, 1, 1, 0.5f}));
  // The tag's own alpha of ff must not make its text opaque again while the label around it is
  // fading.
  EXPECT_EQ(runs[1].color, (Color{0, 1, 0, 0.5f}));
}

TEST(ColorTags, PlainTextDropsOnlyHonouredTags) {
  EXPECT_EQ(plainText("Increase from\n1.5K to <color=#00ff00ff>2.0K</color>"), "Increase from\n1.5K to 2.0K");
  // Neither the unknown tags nor the close tag without a partner may be dropped, so this text
  // comes back unchanged.
  EXPECT_EQ(plainText("<b>x</b></color>"), "<b>x</b></color>");
}

TEST(ColorTags, EveryCutOfAMessyTextIsSafe) {
  // Each prefix lives in a buffer of exactly its size, so a read past its end is caught
  // by the sanitizer build; no prefix may give back more bytes than it has.
  const std::string text = "<color=#12345678><<color=#ff></color></colo<color=#ABCDEF>z</color>\xff<";
  // Runs up to and including the full length. At zero the view is empty and its data pointer may
  // be null, which the parser has to accept.
  for (size_t n = 0; n <= text.size(); ++n) {
    const std::vector<char> buffer(text.begin(), text.begin() + std::ptrdiff_t(n));
    const std::string_view prefix(buffer.data(), buffer.size());
    size_t total = 0;
    for (const auto& r : parseColorTags(prefix, kWhite)) total += r.text.size();
    EXPECT_LE(total, n);
  }
  // The first close tag ends the #12345678 tag, because the two-digit one between them is not a
  // tag at all. That one, the cut-off "</colo" and the \xff byte, which is not valid UTF-8, all
  // pass through unchanged.
  EXPECT_EQ(plainText(text), "<<color=#ff></colo" "z" "\xff<");
}
