#include "render/game_renderer.h"

#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_draw_list.h"
#include "render/gl_api.h"
#include "render/particle_sprites.h"
#include "render/world_labels.h"

namespace eng::render {

GameRenderer::CreateResult GameRenderer::create(GlFlavor flavor, Log* log) {
  std::unique_ptr<GameRenderer> r(new GameRenderer());
  auto scene = SceneRenderer::create(flavor, log);
  if (!scene) return fail(scene.error());
  r->scene_ = std::move(*scene);
  auto ui = UiFrame::create(flavor);
  if (!ui) return fail(ui.error());
  r->ui_ = std::move(*ui);
  r->painter_ = std::make_unique<UiPainter>(r->ui_->fonts(), r->ui_->shapes());
  return r;
}

std::optional<size_t> lastFullWindowCover(const std::vector<UiDrawItem>& items, Vec2 windowSize) {
  const float slack = 0.5f;  // pixels
  for (size_t i = items.size(); i-- > 0;) {
    const UiDrawItem& it = items[i];
    if (it.kind != UiDrawItem::Kind::Image || !it.icon.empty() || it.color.a < 1.0f || it.dimmed || it.pressed)
      continue;
    if (it.window.min.x <= slack && it.window.min.y <= slack && it.window.max.x >= windowSize.x - slack &&
        it.window.max.y >= windowSize.y - slack)
      return i;
  }
  return std::nullopt;
}

void GameRenderer::drawFrame(const Scene& scene, Vec2 framebufferSize, float dtSeconds,
                             const std::vector<UiDrawItem>& overlay) {
  stats_ = {};
  std::vector<UiDrawItem> items = buildUiDrawList(scene);
  const Camera* camera = findSceneCamera(scene);
  CameraView view;
  view.viewportSize = framebufferSize;
  if (camera) view = cameraViewFor(*camera, framebufferSize);

  // An opaque UI rect over the whole window (the loading screen) hides the world and
  // everything of the UI before it: the frame starts from its colour instead. On a
  // software rasteriser that is most of the frame's cost.
  const auto cover = lastFullWindowCover(items, framebufferSize);
  if (cover) {
    view.background = items[*cover].color;
    scene_->clear(view);
    items.erase(items.begin(), items.begin() + std::ptrdiff_t(*cover) + 1);
  } else if (camera) {
    collectParticleSprites(scene, particles_);
    scene_->draw(scene, view, particles_);
    // A software rasteriser starts on the world now, while the UI is laid out and sent.
    glFlush();
  } else {
    scene_->clear(view);  // nothing to look through: the sky colour alone
  }
  stats_.scene = scene_->stats();

  ui_->begin(framebufferSize, dtSeconds);
  if (camera && !cover) {
    const auto labels = collectWorldLabels(scene, view);
    stats_.worldLabels = labels.size();
    labels_.draw(labels, *painter_, ui_->backend(), framebufferSize);
  }
  stats_.uiItems = items.size();
  painter_->paint(ui_->foreground(), items, framebufferSize);
  if (!overlay.empty()) painter_->paint(ui_->foreground(), overlay, framebufferSize);
  ui_->end();
}

}  // namespace eng::render
