#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace eng::render {

// The primitive meshes a MeshRenderer can name. All are centred on their origin:
// box 1×1×1; cylinder and cone of diameter 1 and height 1 (cone tip at +Y);
// sphere of diameter 1; capsule of diameter 1 and height 2; plane 1×1 facing +Y.
enum class PrimitiveKind { Box, Cylinder, Cone, Sphere, Capsule, Plane };
inline constexpr int kPrimitiveKindCount = 6;

std::optional<PrimitiveKind> primitiveKindFromName(std::string_view name);
const char* primitiveKindName(PrimitiveKind kind);

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

// Flat-shaded triangles (three vertices each, no index buffer): every facet carries its
// own normal, the low-poly look. Front faces wind so that cross(b - a, c - a) points out.
struct MeshData {
  std::vector<MeshVertex> vertices;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
};

MeshData buildPrimitiveMesh(PrimitiveKind kind);

}  // namespace eng::render
