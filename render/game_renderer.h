#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "render/camera_view.h"
#include "render/gl_flavor.h"
#include "render/scene_renderer.h"
#include "render/ui_frame.h"
#include "render/ui_painter.h"
#include "render/world_label_pass.h"

namespace eng {
class Scene;
class Log;
}

namespace eng::render {

struct FrameStats {
  SceneFrameStats scene;
  size_t uiItems = 0;
  size_t worldLabels = 0;
};

// The last UI item that is an opaque plain rect over the whole window, if any: nothing
// drawn before it can be seen.
std::optional<size_t> lastFullWindowCover(const std::vector<UiDrawItem>& items, Vec2 windowSize);

// Draws one whole frame of a scene: the world through its camera, the world's text
// labels, then the screen-space UI on top.
class GameRenderer {
 public:
  using CreateResult = Result<std::unique_ptr<GameRenderer>>;
  // Needs the GL context current; the renderer must go before the context does.
  static CreateResult create(GlFlavor flavor, Log* log);

  // The UI's window size (UiSystem::setWindowSize) must already be this framebuffer's.
  // `overlay` is drawn over everything (the shell's own screens, such as an advert).
  void drawFrame(const Scene& scene, Vec2 framebufferSize, float dtSeconds,
                 const std::vector<UiDrawItem>& overlay = {});

  const FrameStats& stats() const { return stats_; }
  SceneRenderer& sceneRenderer() { return *scene_; }

 private:
  GameRenderer() = default;

  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiFrame> ui_;
  std::unique_ptr<UiPainter> painter_;
  WorldLabelPass labels_;
  std::vector<ParticleSprite> particles_;
  FrameStats stats_;
};

}  // namespace eng::render
