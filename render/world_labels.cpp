#include "render/world_labels.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/ui/color_tags.h"
#include "platform/ui/text_label_3d.h"

namespace eng::render {

namespace {

// Clip-space depth of a world point, as the meshes' shader gives it; one before the near
// plane (or behind the camera) is at the near plane, in front of everything.
float testDepthOf(const CameraView& view, Vec3 world) {
  const Vec4 clip = view.viewProjection * Vec4(world, 1.0f);
  if (glm::dot(world - view.position, view.forward) <= view.nearPlane || clip.w <= 1e-6f) return -1.0f;
  return std::clamp(clip.z / clip.w, -1.0f, 1.0f);
}

}  // namespace

std::vector<ScreenLabel> collectWorldLabels(const Scene& scene, const CameraView& view, float minPixels) {
  std::vector<ScreenLabel> out;
  // Pixels per world unit at one unit of depth.
  const float focal = view.viewportSize.y / (2.0f * std::tan(view.fieldOfView * kDegToRad * 0.5f));
  scene.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto* label : o.getComponents<TextLabel3D>()) {
      if (!label->isActiveAndEnabled() || label->text.empty() || label->color.a <= 0) continue;
      const auto p = projectToScreen(view, o.position());
      if (!p) continue;
      const float lineHeight = label->size * o.lossyScale().y;  // world units
      const float height = lineHeight * focal / p->depth;
      if (height < minPixels) continue;
      out.push_back({parseColorTags(label->text, label->color), p->pixels, height, p->depth,
                     testDepthOf(view, o.position() - view.forward * std::abs(lineHeight))});
    }
  });
  std::stable_sort(out.begin(), out.end(), [](const ScreenLabel& a, const ScreenLabel& b) { return a.depth > b.depth; });
  return out;
}

}  // namespace eng::render
