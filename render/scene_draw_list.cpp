#include "render/scene_draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace eng::render {

namespace {

// Unit meshes' local half extents (their bounds are symmetric about the origin).
Vec3 localHalfExtents(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Capsule: return Vec3(0.5f, 1.0f, 0.5f);
    case PrimitiveKind::Plane: return Vec3(0.5f, 0.0f, 0.5f);
    default: return Vec3(0.5f);
  }
}

// Half-width in world units below which a blob axis would vanish; such an axis keeps
// its own direction (or the one across `other`) at this width.
constexpr float kMinHalfWidth = 0.15f;

Vec2 widened(Vec2 axis, Vec2 other) {
  const float length = glm::length(axis);
  if (length >= kMinHalfWidth) return axis;
  if (length > 1e-6f) return axis * (kMinHalfWidth / length);
  const float across = glm::length(other);
  return across > 1e-6f ? Vec2(-other.y, other.x) * (kMinHalfWidth / across) : Vec2(kMinHalfWidth, 0);
}

std::optional<ShadowBlob> blobFor(PrimitiveKind kind, const Mat4& m, const ShadowSettings& s) {
  if (kind == PrimitiveKind::Plane) return std::nullopt;
  const Vec3 half = localHalfExtents(kind);
  const Vec3 ax = Vec3(m[0]) * half.x, ay = Vec3(m[1]) * half.y, az = Vec3(m[2]) * half.z;
  const Vec3 centre = Vec3(m[3]);
  // World vertical half-height of the oriented bounds.
  const float halfHeight = std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y);
  const float bottom = centre.y - halfHeight;
  if (centre.y + halfHeight < 0.0f) return std::nullopt;  // under the ground
  Vec2 a(ax.x, ax.z), b(az.x, az.z);
  const Vec2 tilt(ay.x, ay.z);  // a tipped object spreads along its up axis too
  const float size = std::max({glm::length(a), glm::length(b), glm::length(tilt)});
  if (size < 1e-4f) return std::nullopt;
  if (2.0f * halfHeight < s.flatHeight && bottom <= 0.05f) return std::nullopt;
  const float lift = std::max(bottom, 0.0f);
  const float fade = 1.0f - lift / (s.fadeHeightFactor * size + s.fadeHeightBase);
  if (fade <= 0.0f) return std::nullopt;

  // A ground axis too short to see (a board on its edge, seen from above) gets a narrow
  // width of its own, never one taken from the other axis: a long fence must not throw
  // a stain as wide as a share of its length.
  a = widened(a, b);
  b = widened(b, a);
  // The soft rim reaches past the footprint by a share of its narrow side, so that a long
  // caster's blob ends where the caster ends.
  const float rim = (0.15f + 0.35f * glm::length(tilt) / size) * std::min(glm::length(a), glm::length(b));
  ShadowBlob blob;
  // Pushed a little away from the light, more for taller casters.
  const Vec3 l = glm::normalize(s.lightDirection);
  const Vec2 lean = Vec2(l.x, l.z) / std::max(-l.y, 0.2f);
  blob.centre = Vec2(centre.x, centre.z) + lean * (lift + halfHeight) * 0.25f;
  blob.axisA = a + glm::normalize(a) * (rim + glm::length(tilt) * 0.5f);
  blob.axisB = b + glm::normalize(b) * rim;
  blob.strength = s.strength * fade * fade;
  blob.squareness = kind == PrimitiveKind::Box ? 1.0f : 0.0f;
  return blob;
}

// The farthest corner of a mesh's bounds from its centre, in world units.
float boundingRadius(PrimitiveKind kind, const Mat4& m) {
  const Vec3 half = localHalfExtents(kind);
  const Vec3 a = Vec3(m[0]) * half.x, b = Vec3(m[1]) * half.y, c = Vec3(m[2]) * half.z;
  return std::sqrt(std::max({glm::dot(a + b + c, a + b + c), glm::dot(a + b - c, a + b - c),
                             glm::dot(a - b + c, a - b + c), glm::dot(-a + b + c, -a + b + c)}));
}

}  // namespace

ViewFrustum ViewFrustum::of(const Mat4& vp) {
  const Vec4 row0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
  const Vec4 row1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
  const Vec4 row2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
  const Vec4 row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
  ViewFrustum f;
  f.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : f.planes) {
    const float length = glm::length(Vec3(p));
    if (length > 1e-12f) p /= length;
  }
  return f;
}

bool ViewFrustum::mayShow(Vec3 centre, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

void SceneDrawList::clear() {
  for (auto& b : opaque) b.clear();
  transparent.clear();
  shadows.clear();
  worldTriangles.clear();
}

size_t SceneDrawList::opaqueCount() const {
  size_t n = 0;
  for (auto& b : opaque) n += b.size();
  return n;
}

void collectSceneDraws(const Scene& scene, const CameraView& view, const ShadowSettings& shadows,
                       SceneDrawList& out, std::unordered_set<std::string>& unknownMeshes, Log* log,
                       const ViewFrustum* cull) {
  out.clear();
  scene.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
      auto* r = dynamic_cast<const MeshRenderer*>(c.get());
      if (!r || !r->enabled()) continue;
      const auto kind = primitiveKindFromName(r->mesh);
      if (!kind) {
        if (unknownMeshes.insert(r->mesh).second && log)
          log->warn("render: unknown mesh \"" + r->mesh + "\" on " + o.name() + "; not drawn");
        continue;
      }
      if (r->color.a <= 0.0f) continue;
      const Mat4& m = o.localToWorld();
      if (r->castShadow)
        if (auto blob = blobFor(*kind, m, shadows)) out.shadows.push_back(*blob);
      if (cull && !cull->mayShow(Vec3(m[3]), boundingRadius(*kind, m))) continue;
      const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
      MeshInstance inst{m, r->color};
      if (r->color.a < 1.0f) {
        const float depth = glm::dot(Vec3(m[3]) - view.position, view.forward);
        out.transparent.push_back({*kind, mirrored, depth, inst});
      } else {
        inst.color.a = 1.0f;
        out.opaque[size_t(SceneDrawList::batchIndex(*kind, mirrored))].push_back(inst);
      }
    }
  });
  std::stable_sort(out.transparent.begin(), out.transparent.end(),
                   [](const TransparentInstance& a, const TransparentInstance& b) { return a.depth > b.depth; });
}

}  // namespace eng::render
