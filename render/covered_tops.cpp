#include "render/covered_tops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/primitive_mesh.h"

namespace eng::render {

namespace {

// A rect on the ground plane: x and z ranges.
struct GroundRect {
  Vec2 min, max;
  bool empty() const { return max.x - min.x <= 1e-4f || max.y - min.y <= 1e-4f; }
  bool overlaps(const GroundRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// An opaque box that is not turned: its size along the world's axes.
struct Slab {
  size_t index;
  Vec3 centre;
  Vec3 size;
  float bottom() const { return centre.y - size.y * 0.5f; }
  float top() const { return centre.y + size.y * 0.5f; }
  bool holds(Vec3 p) const {
    const Vec3 d = glm::abs(p - centre);
    return d.x < size.x * 0.5f && d.y < size.y * 0.5f && d.z < size.z * 0.5f;
  }
  GroundRect ground() const {
    return {Vec2(centre.x, centre.z) - Vec2(size.x, size.z) * 0.5f, Vec2(centre.x, centre.z) + Vec2(size.x, size.z) * 0.5f};
  }
};

bool alongAxis(Vec3 column, int axis, float& length) {
  length = column[axis];
  if (length <= 1e-6f) return false;
  for (int i = 0; i < 3; ++i)
    if (i != axis && std::abs(column[i]) > length * 1e-5f) return false;
  return true;
}

bool asSlab(const MeshInstance& inst, size_t index, Slab& out) {
  const Mat4& m = inst.model;
  if (m[0][3] != 0 || m[1][3] != 0 || m[2][3] != 0 || m[3][3] != 1) return false;
  Vec3 size;
  if (!alongAxis(Vec3(m[0]), 0, size.x) || !alongAxis(Vec3(m[1]), 1, size.y) || !alongAxis(Vec3(m[2]), 2, size.z))
    return false;
  out = {index, Vec3(m[3]), size};
  return true;
}

// `from` without `hole`, as up to four rects.
void subtract(const GroundRect& from, const GroundRect& hole, std::vector<GroundRect>& out) {
  if (!from.overlaps(hole)) {
    out.push_back(from);
    return;
  }
  const float z0 = std::max(from.min.y, hole.min.y), z1 = std::min(from.max.y, hole.max.y);
  const GroundRect pieces[] = {
      {from.min, Vec2(from.max.x, z0)},                        // before the hole along z
      {Vec2(from.min.x, z1), from.max},                        // after it
      {Vec2(from.min.x, z0), Vec2(std::max(from.min.x, hole.min.x), z1)},  // beside it
      {Vec2(std::min(from.max.x, hole.max.x), z0), Vec2(from.max.x, z1)},
  };
  for (const GroundRect& p : pieces)
    if (!p.empty()) out.push_back(p);
}

// A plane instance (the 1×1 mesh facing +Y) laid on a face: `along` and `across` span it
// (their lengths are the face's size), `normal` is where it faces.
MeshInstance face(Vec3 centre, Vec3 along, Vec3 normal, float acrossLength, Color color) {
  // across = along × normal keeps the placement unmirrored, so the plane's front faces out.
  const Vec3 across = glm::normalize(glm::cross(along, normal)) * acrossLength;
  MeshInstance inst;
  inst.model = Mat4(Vec4(along, 0), Vec4(normal, 0), Vec4(across, 0), Vec4(centre, 1));
  inst.color = color;
  return inst;
}

// The part of the convex polygon `poly` (on the ground plane, x and z) on the left of the
// line from `a` to `b`, or on its right when `side` is -1.
void clipByLine(std::vector<Vec2>& poly, Vec2 a, Vec2 b, float side, std::vector<Vec2>& scratch) {
  auto distance = [&](Vec2 p) { return side * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)); };
  scratch.clear();
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    const float dp = distance(p), dq = distance(q);
    if (dp >= 0) scratch.push_back(p);
    if ((dp < 0) != (dq < 0)) scratch.push_back(p + (q - p) * (dp / (dp - dq)));
  }
  poly.swap(scratch);
}

// Weights of `p` in the triangle a, b, c (all on the ground plane).
Vec3 barycentric(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const float wb = ((p.x - a.x) * (c.y - a.y) - (p.y - a.y) * (c.x - a.x)) / area;
  const float wc = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / area;
  return Vec3(1.0f - wb - wc, wb, wc);
}

// `box` as world triangles: its sides as the box mesh has them (fog by distance, as
// before), no bottom, and of its top only the `showing` rects, cut along the top's own triangles and
// each corner given the fog that triangle spreads there, so that no pixel changes.
void addWithFogCarried(const MeshInstance& box, const std::vector<GroundRect>& showing, const CameraView& view,
                       Vec2 fogRange, std::vector<WorldVertex>& out) {
  static const MeshData mesh = buildPrimitiveMesh(PrimitiveKind::Box);
  std::vector<Vec2> poly, scratch;
  for (size_t t = 0; t + 2 < mesh.vertices.size(); t += 3) {
    Vec3 world[3];
    for (int k = 0; k < 3; ++k) world[k] = Vec3(box.model * Vec4(mesh.vertices[t + size_t(k)].position, 1.0f));
    const Vec3 normal = mesh.vertices[t].normal;
    if (normal.y < -0.5f) continue;  // the bottom: the camera is above the top
    if (normal.y < 0.5f) {
      for (const Vec3& p : world) out.push_back({p, normal, box.color, kFogByDistance});
      continue;
    }
    const Vec2 corner[3] = {{world[0].x, world[0].z}, {world[1].x, world[1].z}, {world[2].x, world[2].z}};
    const float fog[3] = {fogAt(view, fogRange, world[0]), fogAt(view, fogRange, world[1]),
                          fogAt(view, fogRange, world[2])};
    // Which way the triangle turns on the ground plane: its inside is on that side of each edge.
    const float area = (corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                       (corner[1].y - corner[0].y) * (corner[2].x - corner[0].x);
    const float side = area > 0 ? 1.0f : -1.0f;
    for (const GroundRect& r : showing) {
      // The rect's corners turning the triangle's way, so the pieces face up as it does.
      poly = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
      if (area > 0) std::reverse(poly.begin(), poly.end());
      for (int e = 0; e < 3 && poly.size() >= 3; ++e) clipByLine(poly, corner[e], corner[(e + 1) % 3], side, scratch);
      if (poly.size() < 3) continue;
      auto vertex = [&](Vec2 p) {
        const Vec3 w = barycentric(p, corner[0], corner[1], corner[2]);
        const float f = std::clamp(w.x * fog[0] + w.y * fog[1] + w.z * fog[2], 0.0f, 1.0f);
        return WorldVertex{Vec3(p.x, world[0].y, p.y), normal, box.color, f};
      };
      for (size_t i = 1; i + 1 < poly.size(); ++i) {
        // Where a rect only touches the cut, clipping leaves slivers of no area.
        const Vec2 e1 = poly[i] - poly[0], e2 = poly[i + 1] - poly[0];
        if (std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-6f * std::abs(area)) continue;
        out.push_back(vertex(poly[0]));
        out.push_back(vertex(poly[i]));
        out.push_back(vertex(poly[i + 1]));
      }
    }
  }
}

}  // namespace

float fogAt(const CameraView& view, Vec2 fogRange, Vec3 world) {
  const float dist = glm::length(world - view.position);
  return std::clamp((dist - fogRange.x) / std::max(fogRange.y - fogRange.x, 0.001f), 0.0f, 1.0f);
}

size_t splitCoveredTops(SceneDrawList& list, const CameraView& view, Vec2 fogRange) {
  auto& boxes = list.opaque[size_t(SceneDrawList::batchIndex(PrimitiveKind::Box, false))];
  auto& planes = list.opaque[size_t(SceneDrawList::batchIndex(PrimitiveKind::Plane, false))];
  std::vector<Slab> slabs;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (Slab s; asSlab(boxes[i], i, s)) slabs.push_back(s);

  std::vector<bool> split(boxes.size(), false);
  std::vector<GroundRect> showing, next;
  size_t count = 0;
  for (const Slab& s : slabs) {
    const float top = s.top();
    if (view.position.y <= top) continue;  // its bottom or its top's underside may show
    showing.assign(1, s.ground());
    bool covered = false;
    for (const Slab& c : slabs) {
      // Only a box that holds this top inside it hides it; one whose top is level with it
      // shares the plane and hides nothing for sure.
      // Seen from inside, a box shows nothing: its faces all turn away.
      if (&c == &s || !(c.bottom() < top && top < c.top()) || !c.ground().overlaps(s.ground()) ||
          c.holds(view.position))
        continue;
      covered = true;
      next.clear();
      for (const GroundRect& r : showing) subtract(r, c.ground(), next);
      showing.swap(next);
    }
    if (!covered) continue;
    split[s.index] = true;
    ++count;
    // The shader takes fog at the corners and spreads it across each triangle. Where it is
    // the same everywhere, any triangles look alike: the pieces go as planes. Elsewhere
    // each piece keeps the fog the box's own top triangle gives it.
    const float fog = fogAt(view, fogRange, s.centre + s.size * 0.5f);
    bool evenFog = fog == 0.0f || fog == 1.0f;
    for (int corner = 0; corner < 8 && evenFog; ++corner) {
      const Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      evenFog = fogAt(view, fogRange, s.centre + s.size * sign * 0.5f) == fog;
    }
    if (!evenFog) {
      addWithFogCarried(boxes[s.index], showing, view, fogRange, list.worldTriangles);
      continue;
    }

    Color color = boxes[s.index].color;
    if (fog == 1.0f) color.a = kWhollyFoggedAlpha;  // the pieces' own corners may lie nearer
    const Vec3 half = s.size * 0.5f, c = s.centre;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    planes.push_back(face(c + Vec3(half.x, 0, 0), y * s.size.y, x, s.size.z, color));
    planes.push_back(face(c - Vec3(half.x, 0, 0), y * s.size.y, -x, s.size.z, color));
    planes.push_back(face(c + Vec3(0, 0, half.z), y * s.size.y, z, s.size.x, color));
    planes.push_back(face(c - Vec3(0, 0, half.z), y * s.size.y, -z, s.size.x, color));
    for (const GroundRect& r : showing) {
      const Vec2 mid = (r.min + r.max) * 0.5f, size = r.max - r.min;
      planes.push_back(face(Vec3(mid.x, top, mid.y), x * size.x, y, size.y, color));
    }
  }
  if (count) {
    size_t kept = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
      if (!split[i]) boxes[kept++] = boxes[i];
    boxes.resize(kept);
  }
  return count;
}

}  // namespace eng::render
