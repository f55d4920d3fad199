#pragma once
#include <cstdint>
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace eng {

// A primitive mesh drawn at its object's world placement: "box", "cylinder",
// "cone", "sphere", "capsule" or "plane", each of unit size and centred on the
// object (a 1×1×1 box, a cylinder of diameter 1 and height 1, a cone of base
// diameter 1 and height 1 with its tip at +Y, a sphere of diameter 1, a capsule of
// diameter 1 and height 2, a plane of 1×1 facing +Y).
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Color color{1, 1, 1, 1};
  bool castShadow = true;

  bool wantsUpdates() const override { return false; }

  static void describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("color", &MeshRenderer::color);
    t.field("castShadow", &MeshRenderer::castShadow);
  }
};

// The camera the renderer looks through: perspective, along its object's +Z.
class Camera : public Component {
 public:
  float fieldOfView = 50.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 400.0f;
  Color background{0.55f, 0.78f, 0.95f, 1.0f};
  // Of the active cameras, the one with the highest priority is drawn (the first in
  // scene order among equals): the game marks its main camera this way.
  int32_t priority = 0;

  bool wantsUpdates() const override { return false; }

  static void describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearPlane", &Camera::nearPlane);
    t.field("farPlane", &Camera::farPlane);
    t.field("background", &Camera::background);
    t.field("priority", &Camera::priority);
  }
};

// Registers the scene module's own component types.
void registerSceneTypes(TypeRegistry& registry);

}  // namespace eng
