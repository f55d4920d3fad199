#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "platform/base/math.h"
#include "render/scene_draw_list.h"

namespace eng::render {

// The rect on the ground plane (x, z) a blob's quad covers, as the shadow shader lays it.
struct BlobBounds {
  Vec2 min, max;
};
BlobBounds blobBounds(const ShadowBlob& blob);

// A blob drawn in one pass with up to two lying inside its quad (a tree's crown and
// trunk; the house's walls, roof and door): the quad is the outer one's, and each pixel
// keeps the least light of them. Unused places repeat the outer blob.
struct BlobCluster {
  static constexpr size_t kMaxInner = 2;
  ShadowBlob outer;
  std::array<ShadowBlob, kMaxInner> inner;
};
static_assert(sizeof(BlobCluster) == (1 + BlobCluster::kMaxInner) * sizeof(ShadowBlob));

// Overlapping blobs must not stack. A blob that meets no other, or a few that meet only
// each other, all inside one's quad, can darken the ground in one pass; the rest take two
// (the least light first, then the multiply).
struct BlobPasses {
  // Those with no inner blob first, then those with one, then two: each count has a
  // shader of its own. `singlesByInner` says how many of each.
  std::vector<BlobCluster> single;
  std::array<size_t, 1 + BlobCluster::kMaxInner> singlesByInner{};
  std::vector<ShadowBlob> stacked;
  void clear() {
    single.clear();
    singlesByInner.fill(0);
    stacked.clear();
  }
};
// Blobs with no area or not finite are left out.
void sortBlobPasses(const std::vector<ShadowBlob>& blobs, BlobPasses& out);

}  // namespace eng::render
