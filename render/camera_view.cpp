/*
 * Builds a frame's matrices from a camera and its object, picks the camera to look through, and
 * maps world points to pixels through those same matrices, so a point lands where geometry drawn
 * with that view does.
 */
#include "render/camera_view.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace eng::render {

CameraView cameraViewFor(const Camera& camera, Vec2 viewportSize) {
  CameraView v;
  const GameObject& o = camera.object();
  const Quat rotation = glm::normalize(o.rotation());
  v.position = o.position();
  v.forward = rotation * Vec3(0, 0, 1);
  v.up = rotation * Vec3(0, 1, 0);
  v.background = camera.background;
  v.fieldOfView = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  v.nearPlane = std::max(camera.nearPlane, 0.001f);
  // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives a far plane of 0.6.
  v.farPlane = std::max(camera.farPlane, v.nearPlane * 2.0f);
  // A zero height would divide by zero in the aspect ratio below.
  v.viewportSize = glm::max(viewportSize, Vec2(1, 1));
  v.view = glm::lookAtLH(v.position, v.position + v.forward, v.up);
  // Depth -1..1: the clip space of both GL and GLES.
  v.projection = glm::perspectiveLH_NO(v.fieldOfView * kDegToRad, v.viewportSize.x / v.viewportSize.y,
                                       v.nearPlane, v.farPlane);
  v.viewProjection = v.projection * v.view;
  return v;
}

const Camera* findSceneCamera(const Scene& scene) {
  const Camera* found = nullptr;
  scene.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.getComponent<Camera>(); c && c->enabled() && (!found || c->priority > found->priority))
      found = c;
  });
  return found;
}

std::optional<ScreenPoint> projectToScreen(const CameraView& view, Vec3 world) {
  const Vec4 clip = view.viewProjection * Vec4(world, 1.0f);
  const float depth = glm::dot(world - view.position, view.forward);
  // Tested before the divide, as w is zero level with the camera and negative behind it. Points
  // off the sides or past the far plane still get a result.
  if (clip.w <= 1e-6f || depth < view.nearPlane) return std::nullopt;
  const Vec2 ndc = Vec2(clip) / clip.w;
  ScreenPoint p;
  // NDC y runs up and pixels run down, hence the flip: (0, 0.5) in 800×600 lands at (400, 150).
  p.pixels = Vec2((ndc.x * 0.5f + 0.5f) * view.viewportSize.x, (0.5f - ndc.y * 0.5f) * view.viewportSize.y);
  p.depth = depth;
  return p;
}

}  // namespace eng::render
