#include "render/primitive_mesh.h"

#include <gtest/gtest.h>

using namespace eng;
using namespace eng::render;

namespace {

struct Expected {
  PrimitiveKind kind;
  Vec3 min, max;
};

// The sizes scene files rely on (mesh_renderer.h).
const Expected kSizes[] = {
    {PrimitiveKind::Box, Vec3(-0.5f), Vec3(0.5f)},
    {PrimitiveKind::Cylinder, Vec3(-0.5f), Vec3(0.5f)},
    {PrimitiveKind::Cone, Vec3(-0.5f), Vec3(0.5f)},
    {PrimitiveKind::Sphere, Vec3(-0.5f), Vec3(0.5f)},
    {PrimitiveKind::Capsule, Vec3(-0.5f, -1.0f, -0.5f), Vec3(0.5f, 1.0f, 0.5f)},
    {PrimitiveKind::Plane, Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)},
};

}  // namespace

TEST(PrimitiveMesh, UnitSizesAsDocumented) {
  for (const auto& e : kSizes) {
    SCOPED_TRACE(primitiveKindName(e.kind));
    const MeshData m = buildPrimitiveMesh(e.kind);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.vertices.size() % 3, 0u);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(m.boundsMin[a], e.min[a], 1e-4f);
      EXPECT_NEAR(m.boundsMax[a], e.max[a], 1e-4f);
    }
  }
}

// Culling keeps the faces whose cross(b - a, c - a) points at the camera; every facet of
// these convex shapes must point away from the centre, and carry that normal.
TEST(PrimitiveMesh, FacetsWindOutwardAndCarryTheirNormal) {
  for (int k = 0; k < kPrimitiveKindCount; ++k) {
    const auto kind = PrimitiveKind(k);
    SCOPED_TRACE(primitiveKindName(kind));
    const MeshData m = buildPrimitiveMesh(kind);
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
      const Vec3 a = m.vertices[i].position, b = m.vertices[i + 1].position, c = m.vertices[i + 2].position;
      const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
      const Vec3 centroid = (a + b + c) / 3.0f;
      if (kind == PrimitiveKind::Plane)
        EXPECT_GT(n.y, 0.99f);
      else
        EXPECT_GT(glm::dot(n, centroid), 0.0f) << "facet " << i / 3;
      for (int j = 0; j < 3; ++j) EXPECT_GT(glm::dot(m.vertices[i + size_t(j)].normal, n), 0.999f);
    }
  }
}

// A closed surface: the area-weighted normals cancel out. A missing cap or a flipped
// facet leaves a remainder.
TEST(PrimitiveMesh, SolidsAreClosed) {
  for (auto kind : {PrimitiveKind::Box, PrimitiveKind::Cylinder, PrimitiveKind::Cone, PrimitiveKind::Sphere,
                    PrimitiveKind::Capsule}) {
    SCOPED_TRACE(primitiveKindName(kind));
    const MeshData m = buildPrimitiveMesh(kind);
    Vec3 sum(0);
    float area = 0;
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
      const Vec3 cr = glm::cross(m.vertices[i + 1].position - m.vertices[i].position,
                                 m.vertices[i + 2].position - m.vertices[i].position);
      sum += cr;
      area += glm::length(cr);
    }
    EXPECT_LT(glm::length(sum), 1e-4f * area);
  }
}

TEST(PrimitiveMesh, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int k = 0; k < kPrimitiveKindCount; ++k) {
    const auto kind = PrimitiveKind(k);
    EXPECT_EQ(primitiveKindFromName(primitiveKindName(kind)), kind);
  }
  for (const char* bad : {"", "Box", "cube", "boxes", "quad"}) EXPECT_FALSE(primitiveKindFromName(bad)) << bad;
}
