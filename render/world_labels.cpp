#include "render/world_labels.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"
#include "platform/ui/color_tags.h"
#include "platform/ui/text_label_3d.h"

namespace eng::render {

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
      const float height = label->size * o.lossyScale().y * focal / p->depth;
      if (height < minPixels) continue;
      out.push_back({parseColorTags(label->text, label->color), p->pixels, height, p->depth});
    }
  });
  std::stable_sort(out.begin(), out.end(), [](const ScreenLabel& a, const ScreenLabel& b) { return a.depth > b.depth; });
  return out;
}

}  // namespace eng::render
