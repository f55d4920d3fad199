#pragma once
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/base/result.h"
#include "render/baked_shapes.h"
#include "render/font_set.h"
#include "render/gl_flavor.h"
#include "render/imgui_gl_backend.h"

struct ImDrawList;
struct ImGuiContext;

namespace eng::render {

// One Dear ImGui context used only for its draw lists (no ImGui windows, no ImGui
// input): the UI model is drawn onto the foreground list in framebuffer pixels, then
// rendered by the GL backend of the context's flavor.
class UiFrame {
 public:
  using CreateResult = Result<std::unique_ptr<UiFrame>>;
  // Needs the GL context current.
  static CreateResult create(GlFlavor flavor);
  ~UiFrame();
  UiFrame(const UiFrame&) = delete;
  UiFrame& operator=(const UiFrame&) = delete;

  void begin(Vec2 framebufferSize, float dtSeconds);
  ImDrawList& foreground();
  void end();  // renders into the bound framebuffer

  // Draws at once what the frame's lists do not hold (the world's labels).
  ImGuiGlBackend& backend() { return backend_; }

  const FontSet& fonts() const { return fonts_; }
  const BakedShapes& shapes() const { return shapes_; }

 private:
  explicit UiFrame(GlFlavor flavor) : backend_(flavor) {}

  ImGuiContext* context_ = nullptr;
  ImGuiGlBackend backend_;
  FontSet fonts_;
  BakedShapes shapes_;
};

}  // namespace eng::render
