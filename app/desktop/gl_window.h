#pragma once
#include <SDL2/SDL_video.h>

#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/base/result.h"
#include "render/gl_flavor.h"

namespace app {

inline constexpr int kAutoMultisamples = -1;

struct WindowOptions {
  int width = 540;  // window points; portrait like a phone
  int height = 960;
  eng::render::GlFlavor flavor = eng::render::GlFlavor::Desktop;
  // Samples per pixel; kAutoMultisamples: 4 on a GPU, none on a software rasteriser.
  int multisamples = kAutoMultisamples;
  bool vsync = true;
  const char* title = "Idle Grove";
};

// An SDL window with a GL 3.3 core or GLES 3.0 context, resizable and high-DPI aware.
// SDL's video subsystem must be up.
class GlWindow {
 public:
  using CreateResult = eng::Result<std::unique_ptr<GlWindow>>;
  static CreateResult create(const WindowOptions& options);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  eng::Vec2 windowSize() const;       // points, as mouse events count
  eng::Vec2 framebufferSize() const;  // pixels
  void setVsync(bool on);
  void swap();
  eng::render::GlFlavor flavor() const { return flavor_; }
  int multisamples() const { return multisamples_; }

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  eng::render::GlFlavor flavor_ = eng::render::GlFlavor::Desktop;
  int multisamples_ = 0;
};

}  // namespace app
