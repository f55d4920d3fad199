#include "render/baked_shapes.h"
#include "render/ui_solid_fill.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

using namespace eng;
using namespace eng::render;

namespace {

class BakedShapesTest : public ::testing::Test {
 protected:
  BakedShapesTest() : context_(ImGui::CreateContext()), list_(ImGui::GetDrawListSharedData()) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    shapes_.reserve(atlas);
    atlas.AddFontDefault();
    atlas.Build();
    shapes_.bake(atlas);
    list_._ResetForNewFrame();
    list_.PushTextureID(atlas.TexID);
    list_.PushClipRectFullScreen();
  }
  ~BakedShapesTest() override { ImGui::DestroyContext(context_); }

  // The area the list's triangles cover, each counted as often as it is laid.
  float laidArea() const {
    float area = 0;
    for (int i = 0; i + 2 < list_.IdxBuffer.Size; i += 3) {
      const ImVec2 a = list_.VtxBuffer[list_.IdxBuffer[i]].pos, b = list_.VtxBuffer[list_.IdxBuffer[i + 1]].pos,
                   c = list_.VtxBuffer[list_.IdxBuffer[i + 2]].pos;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }
  void bounds(Vec2& min, Vec2& max) const {
    min = Vec2(1e9f), max = Vec2(-1e9f);
    for (const ImDrawVert& v : list_.VtxBuffer) {
      min = glm::min(min, Vec2(v.pos.x, v.pos.y));
      max = glm::max(max, Vec2(v.pos.x, v.pos.y));
    }
  }
  // The atlas's alpha at the texel just inside `uv`, on the side of `toward`.
  int alphaAt(ImVec2 uv, ImVec2 toward) const {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const float nx = uv.x < toward.x ? 0.5f : uv.x > toward.x ? -0.5f : 0.0f;
    const float ny = uv.y < toward.y ? 0.5f : uv.y > toward.y ? -0.5f : 0.0f;
    const int x = std::clamp(int(uv.x * float(atlas.TexWidth) + nx), 0, atlas.TexWidth - 1);
    const int y = std::clamp(int(uv.y * float(atlas.TexHeight) + ny), 0, atlas.TexHeight - 1);
    return atlas.TexPixelsAlpha8[size_t(y) * size_t(atlas.TexWidth) + size_t(x)];
  }

  ImGuiContext* context_;
  ImDrawList list_;
  BakedShapes shapes_;
};

}  // namespace

TEST_F(BakedShapesTest, ASmallDiscIsOneQuadOverItsBakedDiscWithAClearBorder) {
  ASSERT_TRUE(shapes_.baked());
  shapes_.addDisc(list_, Vec2(100, 100), 5, IM_COL32_WHITE);
  ASSERT_EQ(list_.VtxBuffer.Size, 4);
  ASSERT_EQ(list_.IdxBuffer.Size, 6);
  Vec2 min, max;
  bounds(min, max);
  // The disc's square, widened by the clear padding (a texel of the 16 disc, scaled to 10 pixels).
  EXPECT_NEAR(min.x, 95 - 10.0f / 16, 1e-3f);
  EXPECT_NEAR(max.y, 105 + 10.0f / 16, 1e-3f);
  // Corners of the quad sample the clear padding; its middle is the solid disc.
  const ImVec2 a = list_.VtxBuffer[0].uv, c = list_.VtxBuffer[2].uv;
  const ImVec2 middle((a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f);
  for (const ImDrawVert& v : list_.VtxBuffer) EXPECT_EQ(alphaAt(v.uv, middle), 0);
  EXPECT_EQ(alphaAt(middle, middle), 255);
}

TEST_F(BakedShapesTest, ABigDiscIsSolidFillWhereEveryLookupIsFullWhite) {
  ASSERT_TRUE(shapes_.baked());
  shapes_.addDisc(list_, Vec2(100, 100), 40, IM_COL32_WHITE);
  // The quad (a texel of the 128 disc, 80 pixels across, as padding) laid once, no more.
  const float side = 80.0f + 2.0f * 80.0f / 128;
  EXPECT_NEAR(laidArea(), side * side, 0.05f);
  Vec2 min, max;
  bounds(min, max);
  EXPECT_NEAR(min.x, 60 - 80.0f / 128, 1e-3f);
  EXPECT_NEAR(max.y, 140 + 80.0f / 128, 1e-3f);

  // The textured pieces map positions to the atlas as the one quad did.
  const ImDrawVert* corner = nullptr;
  for (const ImDrawVert& v : list_.VtxBuffer)
    if (std::abs(v.pos.x - min.x) < 1e-3f && std::abs(v.pos.y - min.y) < 1e-3f) corner = &v;
  ASSERT_NE(corner, nullptr);
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const Vec2 texelsPerPixel = Vec2(128.0f / 80.0f);
  auto texelAt = [&](Vec2 pos) {
    return Vec2(corner->uv.x * float(atlas.TexWidth), corner->uv.y * float(atlas.TexHeight)) +
           (pos - min) * texelsPerPixel;
  };

  int solidQuads = 0;
  for (const ImDrawCmd& cmd : list_.CmdBuffer) {
    if (cmd.TextureId != solidFillTexture() || cmd.ElemCount == 0) continue;
    for (unsigned i = 0; i < cmd.ElemCount; ++i) {
      const ImDrawVert& v = list_.VtxBuffer[list_.IdxBuffer[int(cmd.IdxOffset + i)]];
      // Every texel a filtered lookup there could read is full white.
      const Vec2 t = texelAt(Vec2(v.pos.x, v.pos.y));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = int(std::floor(t.x)) + dx, y = int(std::floor(t.y)) + dy;
          EXPECT_EQ(atlas.TexPixelsAlpha8[size_t(y) * size_t(atlas.TexWidth) + size_t(x)], 255) << v.pos.x << "," << v.pos.y;
        }
    }
    solidQuads += int(cmd.ElemCount) / 6;
  }
  EXPECT_EQ(solidQuads, 1);
}

TEST_F(BakedShapesTest, RoundedRectsTileTheirBoxOnceWhateverTheRounding) {
  struct Case {
    float rounding;
    int quads;
  } cases[] = {{0, 1}, {0.3f, 1}, {10, 7}, {25, 6}, {500, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rounding);
    list_._ResetForNewFrame();
    list_.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list_.PushClipRectFullScreen();
    // 120 x 50: a rounding over 25 is capped there, where the band between the side corners goes.
    shapes_.addRoundedRect(list_, Vec2(10, 20), Vec2(130, 70), IM_COL32(0, 0, 0, 90), c.rounding);
    EXPECT_EQ(list_.VtxBuffer.Size, 4 * c.quads);
    // The bands between the corners need no texture.
    if (c.quads > 4) {
      const ImDrawCmd* laid = nullptr;
      for (const ImDrawCmd& cmd : list_.CmdBuffer)
        if (cmd.ElemCount > 0) laid = &cmd;
      ASSERT_NE(laid, nullptr);
      EXPECT_EQ(laid->TextureId, solidFillTexture());
      EXPECT_EQ(int(laid->ElemCount), 6 * (c.quads - 4));
    }
    EXPECT_NEAR(laidArea(), 120.0f * 50.0f, 0.01f);
    Vec2 min, max;
    bounds(min, max);
    EXPECT_EQ(min, Vec2(10, 20));
    EXPECT_EQ(max, Vec2(130, 70));
  }
}

TEST_F(BakedShapesTest, EmptyShapesDrawNothing) {
  shapes_.addDisc(list_, Vec2(10, 10), 0.2f, IM_COL32_WHITE);
  shapes_.addRoundedRect(list_, Vec2(10, 10), Vec2(10, 40), IM_COL32_WHITE, 4);
  shapes_.addRoundedRect(list_, Vec2(10, 10), Vec2(5, 40), IM_COL32_WHITE, 4);
  EXPECT_EQ(list_.VtxBuffer.Size, 0);
}

TEST(BakedShapesUnbaked, FallsBackToImGuisOwnShapes) {
  ImGuiContext* context = ImGui::CreateContext();
  // A frame under way, as when the UI is painted: ImGui's circles need it.
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(100, 100);
  io.Fonts->AddFontDefault();
  io.Fonts->Build();
  ImGui::NewFrame();
  ImDrawList list(ImGui::GetDrawListSharedData());
  list._ResetForNewFrame();
  list.PushClipRectFullScreen();
  BakedShapes shapes;  // never baked: no atlas to take discs from
  shapes.addDisc(list, Vec2(50, 50), 20, IM_COL32_WHITE);
  EXPECT_GT(list.VtxBuffer.Size, 4);
  for (const ImDrawVert& v : list.VtxBuffer) {
    EXPECT_LE(std::abs(v.pos.x - 50), 21.0f);
    EXPECT_LE(std::abs(v.pos.y - 50), 21.0f);
  }
  ImGui::EndFrame();
  ImGui::DestroyContext(context);
}
