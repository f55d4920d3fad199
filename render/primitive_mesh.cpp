#include "render/primitive_mesh.h"

#include <cmath>

namespace eng::render {

namespace {

// Facets around the round primitives: enough to read as round, few enough to look cut;
constexpr int kRoundSegments = 16;  // a multiple of 4, so the round meshes reach ±0.5 on x and z
constexpr int kSphereRings = 8;
constexpr int kCapRings = 3;  // per capsule hemisphere

struct Builder {
  MeshData mesh;

  void triangle(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;  // degenerate at a pole
    n /= len;
    mesh.vertices.push_back({a, n});
    mesh.vertices.push_back({b, n});
    mesh.vertices.push_back({c, n});
  }
  // a, b, c, d in order around the face, seen from outside.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  MeshData finish() {
    if (!mesh.vertices.empty()) {
      mesh.boundsMin = mesh.boundsMax = mesh.vertices[0].position;
      for (auto& v : mesh.vertices) {
        mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
        mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
      }
    }
    return std::move(mesh);
  }
};

// A point on the ring of radius r at height y, segment i of kRoundSegments.
// Angles run from +X toward -Z, which with +Y up winds outward faces as the builder wants.
Vec3 ringPoint(int i, float r, float y) {
  const float a = 2.0f * kPi * float(i) / float(kRoundSegments);
  return Vec3(r * std::cos(a), y, -r * std::sin(a));
}

void box(Builder& b) {
  const float h = 0.5f;
  // Each face: its four corners counter-clockwise seen from outside.
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vec3 n(0), u(0), v(0);
      n[axis] = float(sign);
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      // u × v = +n for sign +1; swap for the opposite face.
      if (sign < 0) std::swap(u, v);
      const Vec3 c = n * h;
      b.quad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h);
    }
  }
}

void disc(Builder& b, float y, float r, bool facingUp) {
  const Vec3 centre(0, y, 0);
  for (int i = 0; i < kRoundSegments; ++i) {
    const Vec3 p0 = ringPoint(i, r, y), p1 = ringPoint(i + 1, r, y);
    if (facingUp)
      b.triangle(centre, p0, p1);
    else
      b.triangle(centre, p1, p0);
  }
}

void cylinder(Builder& b) {
  for (int i = 0; i < kRoundSegments; ++i) {
    const Vec3 b0 = ringPoint(i, 0.5f, -0.5f), b1 = ringPoint(i + 1, 0.5f, -0.5f);
    const Vec3 t0 = ringPoint(i, 0.5f, 0.5f), t1 = ringPoint(i + 1, 0.5f, 0.5f);
    b.quad(b0, b1, t1, t0);
  }
  disc(b, 0.5f, 0.5f, true);
  disc(b, -0.5f, 0.5f, false);
}

void cone(Builder& b) {
  const Vec3 tip(0, 0.5f, 0);
  for (int i = 0; i < kRoundSegments; ++i) b.triangle(ringPoint(i, 0.5f, -0.5f), ringPoint(i + 1, 0.5f, -0.5f), tip);
  disc(b, -0.5f, 0.5f, false);
}

// Rings of a round body from bottom to top: (radius, height) pairs; the first and last
// may have radius 0 (poles).
void lathe(Builder& b, const std::vector<Vec2>& rings) {
  for (size_t k = 0; k + 1 < rings.size(); ++k) {
    const Vec2 lo = rings[k], hi = rings[k + 1];
    for (int i = 0; i < kRoundSegments; ++i) {
      const Vec3 l0 = ringPoint(i, lo.x, lo.y), l1 = ringPoint(i + 1, lo.x, lo.y);
      const Vec3 h0 = ringPoint(i, hi.x, hi.y), h1 = ringPoint(i + 1, hi.x, hi.y);
      if (lo.x <= 0)
        b.triangle(l0, h1, h0);
      else if (hi.x <= 0)
        b.triangle(l0, l1, h0);
      else
        b.quad(l0, l1, h1, h0);
    }
  }
}

void sphere(Builder& b) {
  std::vector<Vec2> rings;
  for (int k = 0; k <= kSphereRings; ++k) {
    const float a = -0.5f * kPi + kPi * float(k) / float(kSphereRings);
    rings.push_back(Vec2(k == 0 || k == kSphereRings ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a)));
  }
  lathe(b, rings);
}

void capsule(Builder& b) {
  std::vector<Vec2> rings;
  for (int k = 0; k <= kCapRings; ++k) {  // bottom cap, pole to equator
    const float a = -0.5f * kPi + 0.5f * kPi * float(k) / float(kCapRings);
    rings.push_back(Vec2(k == 0 ? 0.0f : 0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)));
  }
  for (int k = 0; k <= kCapRings; ++k) {  // top cap, equator to pole
    const float a = 0.5f * kPi * float(k) / float(kCapRings);
    rings.push_back(Vec2(k == kCapRings ? 0.0f : 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
  }
  lathe(b, rings);
}

void plane(Builder& b) {
  b.quad(Vec3(-0.5f, 0, -0.5f), Vec3(-0.5f, 0, 0.5f), Vec3(0.5f, 0, 0.5f), Vec3(0.5f, 0, -0.5f));
}

}  // namespace

std::optional<PrimitiveKind> primitiveKindFromName(std::string_view name) {
  for (int i = 0; i < kPrimitiveKindCount; ++i)
    if (name == primitiveKindName(PrimitiveKind(i))) return PrimitiveKind(i);
  return std::nullopt;
}

const char* primitiveKindName(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::Box: return "box";
    case PrimitiveKind::Cylinder: return "cylinder";
    case PrimitiveKind::Cone: return "cone";
    case PrimitiveKind::Sphere: return "sphere";
    case PrimitiveKind::Capsule: return "capsule";
    case PrimitiveKind::Plane: return "plane";
  }
  return "box";
}

MeshData buildPrimitiveMesh(PrimitiveKind kind) {
  Builder b;
  switch (kind) {
    case PrimitiveKind::Box: box(b); break;
    case PrimitiveKind::Cylinder: cylinder(b); break;
    case PrimitiveKind::Cone: cone(b); break;
    case PrimitiveKind::Sphere: sphere(b); break;
    case PrimitiveKind::Capsule: capsule(b); break;
    case PrimitiveKind::Plane: plane(b); break;
  }
  return b.finish();
}

}  // namespace eng::render
