/*
 * Runs region checks, strings such as "top@0,0,1,0.5=sky>=0.9", through parsing, measuring and the
 * pass decision. The parsed value goes either to measureShare() with a small drawn picture or to
 * passes() with a share given by hand, so the threshold in the measuring cases plays no part. Two
 * near-equal pictures then exercise differingShare().
 */
#include "app/tools/png_regions.h"

#include <gtest/gtest.h>

using namespace app::tools;

namespace {

// 10 × 10: the top half sky blue, the bottom half grass green, one white pixel.
Picture twoBands() {
  Picture p;
  p.width = p.height = 10;
  p.rgba.resize(400);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      uint8_t* px = &p.rgba[size_t(y * 10 + x) * 4];
      const uint8_t sky[] = {143, 211, 255}, grass[] = {110, 190, 80};
      const uint8_t* c = y < 5 ? sky : grass;
      px[0] = c[0], px[1] = c[1], px[2] = c[2], px[3] = 255;
    }
  uint8_t* white = &p.rgba[size_t(9 * 10 + 9) * 4];
  white[0] = white[1] = white[2] = 250;
  return p;
}

// A check that does not parse gives -1, which no share equals, so the caller's comparison fails as
// well.
float share(const Picture& p, const char* check) {
  auto parsed = parseRegionCheck(check);
  EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
  return parsed ? measureShare(p, *parsed) : -1.0f;
}

}  // namespace

TEST(PngRegions, MeasuresColourSharesByRegion) {
  const Picture p = twoBands();
  EXPECT_FLOAT_EQ(share(p, "top@0,0,1,0.5=sky>=0.9"), 1.0f);
  EXPECT_FLOAT_EQ(share(p, "top@0,0,1,0.5=green>=0"), 0.0f);
  // One of the 50 lower pixels is the white one: 49 / 50 = 0.98.
  EXPECT_FLOAT_EQ(share(p, "bottom@0,0.5,1,1=green>=0"), 0.98f);
  EXPECT_FLOAT_EQ(share(p, "all@0,0,1,1=sky>=0"), 0.5f);
  EXPECT_FLOAT_EQ(share(p, "corner@0.9,0.9,1,1=white>=0"), 1.0f);
  EXPECT_FLOAT_EQ(share(p, "exact@0,0,1,1=#8FD3FF~0>=0"), 0.5f);
  // #90D0FF is (144, 208, 255) and the sky (143, 211, 255): the channels differ by 1, 3 and 0,
  // within 4 but not within 2.
  EXPECT_FLOAT_EQ(share(p, "near@0,0,1,1=#90D0FF~4>=0"), 0.5f);
  EXPECT_FLOAT_EQ(share(p, "far@0,0,1,1=#90D0FF~2>=0"), 0.0f);
}

TEST(PngRegions, AtLeastAndAtMost) {
  auto least = parseRegionCheck("a@0,0,1,1=sky>=0.5");
  auto most = parseRegionCheck("a@0,0,1,1=dark<=0.1");
  ASSERT_TRUE(least && most);
  EXPECT_TRUE(passes(*least, 0.5f));
  EXPECT_FALSE(passes(*least, 0.49f));
  EXPECT_TRUE(passes(*most, 0.1f));
  EXPECT_FALSE(passes(*most, 0.11f));
}

TEST(PngRegions, RefusesMalformedChecks) {
  for (const char* bad : {"", "nolabel", "a@0,0,1=sky>=0.5", "a@0,0,1,1,1=sky>=0.5", "a@0,0,1,2=sky>=0.5",
                          "a@0.5,0,0.5,1=sky>=0.5", "a@0,0,1,1=mauve>=0.5", "a@0,0,1,1=sky>0.5",
                          "a@0,0,1,1=sky>=1.5", "a@0,0,1,1=#12345>=0.5", "a@0,0,1,1=#GG0000>=0.5",
                          "a@0,0,1,1=#FF0000~x>=0.5", "a@x,0,1,1=sky>=0.5"}) {
    auto parsed = parseRegionCheck(bad);
    ASSERT_FALSE(parsed) << bad;
    EXPECT_FALSE(parsed.error().empty()) << bad;
  }
}

TEST(PngRegions, DifferingShareComparesTwoPictures) {
  const Picture a = twoBands();
  Picture b = a;
  EXPECT_FLOAT_EQ(differingShare(a, b, 0), 0.0f);
  b.rgba[0] = uint8_t(b.rgba[0] + 10);
  // One pixel of 100 differs, by 10 in one channel; a difference equal to the tolerance does not
  // count.
  EXPECT_FLOAT_EQ(differingShare(a, b, 9), 0.01f);
  EXPECT_FLOAT_EQ(differingShare(a, b, 10), 0.0f);
  Picture small = a;
  small.width = 5;
  // Unlike sizes count as wholly different, even at 255, the largest difference a channel can
  // have.
  EXPECT_FLOAT_EQ(differingShare(a, small, 255), 1.0f);
}
