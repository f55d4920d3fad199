#pragma once
#include <optional>

#include "platform/base/math.h"

namespace eng {
class Scene;
class Camera;
}

namespace eng::render {

// What one frame is seen through. The view is left-handed like the world: +X right,
// +Y up, +Z forward from the camera, so the picture is not mirrored.
struct CameraView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 up{0, 1, 0};
  Color background{0.55f, 0.78f, 0.95f, 1.0f};
  float fieldOfView = 50.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 400.0f;
  Vec2 viewportSize{1, 1};  // framebuffer pixels
};

// A point seen on the screen: framebuffer pixels from the top left, and its distance
// along the view axis (world units).
struct ScreenPoint {
  Vec2 pixels{0, 0};
  float depth = 0;
};

// The view through `camera` at its object's world placement (scale is ignored).
CameraView cameraViewFor(const Camera& camera, Vec2 viewportSize);

// The active, enabled camera with the highest priority, the first in scene order among
// equals; nothing when the scene has none.
const Camera* findSceneCamera(const Scene& scene);

// Where a world point lands; nothing when it is behind the camera or before the near plane.
std::optional<ScreenPoint> projectToScreen(const CameraView& view, Vec3 world);

}  // namespace eng::render
