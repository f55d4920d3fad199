/*
 * Exercises drawIcon, which turns an icon's shapes into ImGui draw list geometry. The fixture owns
 * an ImGui context and a draw list built on its shared data, so no window or frame is needed. The
 * tests draw into that list and then read its vertex buffer for extent, emptiness or colour.
 */
#include "render/ui_icons.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/ui/ui_icon.h"

using namespace eng;
using namespace eng::render;

namespace {

class UiIconsTest : public ::testing::Test {
 protected:
  // The initialisers run in member order, so the context exists before its shared data is asked
  // for. Keep context_ declared ahead of list_.
  UiIconsTest() : context_(ImGui::CreateContext()), list_(ImGui::GetDrawListSharedData()) {
    // Gives the list the first draw command that ImGui's primitives append to.
    list_._ResetForNewFrame();
  }
  ~UiIconsTest() override { ImGui::DestroyContext(context_); }

  // The vertices' bounds, in window pixels.
  void bounds(Vec2& min, Vec2& max) const {
    // Starts inside out so that the first vertex sets both corners. An empty list would leave min
    // above max, so check for vertices first.
    min = Vec2(1e9f), max = Vec2(-1e9f);
    for (const ImDrawVert& v : list_.VtxBuffer) {
      min = glm::min(min, Vec2(v.pos.x, v.pos.y));
      max = glm::max(max, Vec2(v.pos.x, v.pos.y));
    }
  }

  ImGuiContext* context_;
  ImDrawList list_;
};

UiIconShape shape(UiIconShape::Kind kind, std::vector<Vec2> points) {
  UiIconShape s;
  s.kind = kind;
  s.points = std::move(points);
  s.radius = 0.5f;
  s.width = 0.1f;
  s.segments = 16;
  return s;
}

}  // namespace

TEST_F(UiIconsTest, EachShapeDrawsInsideTheBoxOfTheIconsAspect) {
  using Kind = UiIconShape::Kind;
  const std::vector<UiIconShape> shapes = {
      shape(Kind::Rect, {{0, 0}, {1, 1}}),
      shape(Kind::Disc, {{0.5f, 0.5f}}),
      shape(Kind::Ring, {{0.5f, 0.5f}}),
      shape(Kind::Polygon, {{0, 0}, {1, 0}, {0.5f, 1}}),
      shape(Kind::Outline, {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.8f}}),
      shape(Kind::Line, {{0, 0.5f}, {1, 0.5f}}),
  };
  // A 2:1 icon in a 100 x 100 box: 100 x 50, centred.
  IconStyle style;
  style.min = Vec2(0, 0);
  style.max = Vec2(100, 100);
  for (const UiIconShape& s : shapes) {
    SCOPED_TRACE(int(s.kind));
    // Drops the previous shape's vertices, so the bounds cover this shape alone.
    list_._ResetForNewFrame();
    // At 2:1 the full width of 100 gives a height of 50; the other 50 is split evenly, so y runs
    // from 25 to 75.
    drawIcon(list_, UiIcon{2.0f, {s}}, style);
    ASSERT_GT(list_.VtxBuffer.Size, 0);
    Vec2 min, max;
    bounds(min, max);
    // Strokes and anti-aliasing fringes reach a few pixels past the shape.
    EXPECT_GE(min.x, -6.0f);
    EXPECT_LE(max.x, 106.0f);
    EXPECT_GE(min.y, 25.0f - 6.0f);
    EXPECT_LE(max.y, 75.0f + 6.0f);
  }
}

TEST_F(UiIconsTest, ShapesShortOfPointsAndTextsWithoutAFontDrawNothing) {
  using Kind = UiIconShape::Kind;
  UiIconShape text = shape(Kind::Text, {{0.5f, 0.5f}});
  text.text = "B";
  text.height = 0.5f;
  // One point for a rectangle, two for a polygon, none for a disc, and a text while the style is
  // given no font.
  const UiIcon icon{1.0f,
                    {shape(Kind::Rect, {{0, 0}}), shape(Kind::Polygon, {{0, 0}, {1, 1}}), shape(Kind::Disc, {}),
                     text}};
  IconStyle style;
  style.max = Vec2(50, 50);
  drawIcon(list_, icon, style);
  EXPECT_EQ(list_.VtxBuffer.Size, 0);
}

TEST_F(UiIconsTest, TheImagesColourTintsTheShapes) {
  UiIconShape s = shape(UiIconShape::Kind::Rect, {{0, 0}, {1, 1}});
  s.color = Color{1.0f, 0.5f, 0.0f, 1.0f};
  IconStyle style;
  style.max = Vec2(10, 10);
  style.tint = Color{0.5f, 1.0f, 1.0f, 0.5f};
  drawIcon(list_, UiIcon{1.0f, {s}}, style);
  ASSERT_GT(list_.VtxBuffer.Size, 0);
  // Colour and tint multiply by channel, alpha included: green is 0.5 · 1.0, alpha 1.0 · 0.5.
  EXPECT_EQ(list_.VtxBuffer[0].col, ImGui::ColorConvertFloat4ToU32(ImVec4(0.5f, 0.5f, 0.0f, 0.5f)));
}
