#include "render/blob_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <span>

namespace eng::render {

namespace {

// The quad's half-extents along the blob's own axes, and those axes as unit vectors.
struct BlobQuad {
  Vec2 centre, dirA, dirB;
  float halfA, halfB;
  std::array<Vec2, 4> corners() const {
    const Vec2 a = dirA * halfA, b = dirB * halfB;
    return {centre - a - b, centre + a - b, centre + a + b, centre - a + b};
  }
  bool holds(Vec2 p, float slack) const {
    const Vec2 d = p - centre;
    return std::abs(glm::dot(d, dirA)) <= halfA + slack && std::abs(glm::dot(d, dirB)) <= halfB + slack;
  }
};

BlobQuad quadOf(const ShadowBlob& blob) {
  // As shaders::kShadowVertex: each half-axis and a margin of a quarter of the narrower.
  const float la = std::max(glm::length(blob.axisA), 1e-6f);
  const float lb = std::max(glm::length(blob.axisB), 1e-6f);
  const float margin = 0.25f * std::min(la, lb);
  return {blob.centre, blob.axisA / la, blob.axisB / lb, la + margin, lb + margin};
}

// Whether two quads share any area: no axis of either separates them.
bool quadsMeet(const BlobQuad& p, const BlobQuad& q) {
  const Vec2 gap = q.centre - p.centre;
  for (Vec2 axis : {p.dirA, p.dirB, q.dirA, q.dirB}) {
    auto reach = [&](const BlobQuad& r) {
      return r.halfA * std::abs(glm::dot(r.dirA, axis)) + r.halfB * std::abs(glm::dot(r.dirB, axis));
    };
    if (std::abs(glm::dot(gap, axis)) >= reach(p) + reach(q)) return false;
  }
  return true;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Where a blob casts any shade lies within its core rect widened by this much, rounded:
// the fragment shader's distance mixes the round one with the square one, which is at
// least 2^(-1/4) of the round, and the shade is gone past 1.2 rims.
float shadeReach(const ShadowBlob& blob) {
  const float rim = std::min(std::max(glm::length(blob.axisA), 1e-6f), std::max(glm::length(blob.axisB), 1e-6f));
  const float squareness = std::clamp(blob.squareness, 0.0f, 1.0f);
  return 1.2f * rim / (1.0f - squareness * (1.0f - 0.8408964f)) * 1.001f;
}

// Whether the parts of two blobs that cast any shade may share a pixel: their quads meet
// and their core rects lie nearer than their reaches.
bool shadesMeet(const ShadowBlob& p, const ShadowBlob& q) {
  const BlobQuad pq = quadOf(p), qq = quadOf(q);
  if (!quadsMeet(pq, qq)) return false;
  auto core = [](const ShadowBlob& b, const BlobQuad& quad) {
    const float rim = std::min(quad.halfA, quad.halfB) / 1.25f;
    BlobQuad c = quad;
    c.halfA = std::max(glm::length(b.axisA), 1e-6f) - rim;
    c.halfB = std::max(glm::length(b.axisB), 1e-6f) - rim;
    return c;
  };
  const BlobQuad pc = core(p, pq), qc = core(q, qq);
  if (quadsMeet(pc, qc)) return true;
  const auto pk = pc.corners(), qk = qc.corners();
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j) {
      nearest = std::min(nearest, distanceToSegment(pk[i], qk[j], qk[(j + 1) % 4]));
      nearest = std::min(nearest, distanceToSegment(qk[i], pk[j], pk[(j + 1) % 4]));
    }
  return nearest < shadeReach(p) + shadeReach(q);
}

bool quadInside(const ShadowBlob& inner, const ShadowBlob& outer) {
  const BlobQuad o = quadOf(outer);
  for (Vec2 corner : quadOf(inner).corners())
    if (!o.holds(corner, -1e-4f)) return false;
  return true;
}

size_t rootOf(std::vector<size_t>& parent, size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

BlobBounds blobBounds(const ShadowBlob& blob) {
  const BlobQuad q = quadOf(blob);
  const Vec2 half = glm::abs(q.dirA * q.halfA) + glm::abs(q.dirB * q.halfB);
  return {blob.centre - half, blob.centre + half};
}

namespace {

// A blob with no area draws nothing; one that is not finite would spoil the sort.
bool drawable(const ShadowBlob& b) {
  const float values[] = {b.centre.x, b.centre.y, b.strength, b.squareness, b.axisA.x, b.axisA.y, b.axisB.x, b.axisB.y};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return std::min(glm::length(b.axisA), glm::length(b.axisB)) > 1e-5f;
}

}  // namespace

void sortBlobPasses(const std::vector<ShadowBlob>& all, BlobPasses& out) {
  out.clear();
  std::vector<ShadowBlob> blobs;
  blobs.reserve(all.size());
  std::copy_if(all.begin(), all.end(), std::back_inserter(blobs), drawable);
  const size_t n = blobs.size();
  std::vector<BlobBounds> bounds(n);
  for (size_t i = 0; i < n; ++i) bounds[i] = blobBounds(blobs[i]);
  // Groups of blobs whose shades meet, by a sweep along x.
  std::vector<size_t> byX(n), parent(n);
  std::iota(byX.begin(), byX.end(), size_t(0));
  std::iota(parent.begin(), parent.end(), size_t(0));
  std::sort(byX.begin(), byX.end(), [&](size_t l, size_t r) { return bounds[l].min.x < bounds[r].min.x; });
  for (size_t i = 0; i < n; ++i) {
    const BlobBounds& bi = bounds[byX[i]];
    for (size_t j = i + 1; j < n && bounds[byX[j]].min.x < bi.max.x; ++j) {
      const BlobBounds& bj = bounds[byX[j]];
      if (bj.min.y < bi.max.y && bi.min.y < bj.max.y && shadesMeet(blobs[byX[i]], blobs[byX[j]]))
        parent[rootOf(parent, byX[i])] = rootOf(parent, byX[j]);
    }
  }
  // The groups one after another, each in the blobs' order.
  std::vector<size_t> root(n);
  for (size_t i = 0; i < n; ++i) root[i] = rootOf(parent, i);
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return root[l] < root[r]; });
  std::vector<size_t> innerCounts;  // of each cluster in out.single
  for (size_t begin = 0, end = 0; begin < n; begin = end) {
    while (end < n && root[order[end]] == root[order[begin]]) ++end;
    const std::span<const size_t> group(order.data() + begin, end - begin);
    // One pass when one blob's quad holds all the others of a small group.
    size_t outer = n;
    if (group.size() <= 1 + BlobCluster::kMaxInner)
      for (size_t candidate : group) {
        bool holdsAll = true;
        for (size_t other : group) holdsAll = holdsAll && (other == candidate || quadInside(blobs[other], blobs[candidate]));
        if (holdsAll) {
          outer = candidate;
          break;
        }
      }
    if (outer == n) {
      for (size_t m : group) out.stacked.push_back(blobs[m]);
      continue;
    }
    BlobCluster cluster{blobs[outer], {}};
    cluster.inner.fill(blobs[outer]);
    size_t k = 0;
    for (size_t m : group)
      if (m != outer) cluster.inner[k++] = blobs[m];
    out.single.push_back(cluster);
    innerCounts.push_back(k);
  }
  // Grouped by their count of inner blobs, each group in the order found.
  std::vector<size_t> byCount(out.single.size());
  std::iota(byCount.begin(), byCount.end(), size_t(0));
  std::stable_sort(byCount.begin(), byCount.end(), [&](size_t l, size_t r) { return innerCounts[l] < innerCounts[r]; });
  std::vector<BlobCluster> grouped;
  grouped.reserve(byCount.size());
  for (size_t i : byCount) {
    grouped.push_back(out.single[i]);
    ++out.singlesByInner[innerCounts[i]];
  }
  out.single.swap(grouped);
}

}  // namespace eng::render
