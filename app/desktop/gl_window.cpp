/*
 * Opens an SDL window with its GL context and owns both until destruction. Creation sets SDL's
 * global GL attributes, then makes the window, then the context, because each step depends on the
 * one before. It makes at most two attempts, the second without multisampling, and hands back
 * either a window whose context is current or an error text.
 */
#include "app/desktop/gl_window.h"

#include <SDL2/SDL.h>

#include "render/gl_info.h"

namespace app {

namespace {

// The attributes are global to SDL and are read when the window and context are created, so this
// must run before each attempt. The reset clears what an earlier attempt set.
void requestContext(const WindowOptions& o, int multisamples) {
  SDL_GL_ResetAttributes();
  if (o.flavor == eng::render::GlFlavor::Es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer keeps the blob shadows in the framebuffer's alpha until it resolves them.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples);
}

}  // namespace

GlWindow::CreateResult GlWindow::create(const WindowOptions& options) {
  std::string error;
  const bool autoSamples = options.multisamples == kAutoMultisamples;
  const int wanted = autoSamples ? 4 : options.multisamples;
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  std::unique_ptr<GlWindow> w;
  // Without multisampling when the system cannot give it, or (auto) when every sample
  // would be paid for by the CPU.
  for (int samples : {wanted, 0}) {
    // Destroys the previous attempt's context and window first. The sample count belongs to the
    // window's pixel format, so a new context alone would not change it.
    w.reset(new GlWindow());
    w->flavor_ = options.flavor;
    w->multisamples_ = samples;
    requestContext(options, samples);
    w->window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    // A failed window leaves the context null, so the one test below covers both failures.
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
      // Copied at once, as later SDL calls can overwrite the message.
      error = SDL_GetError();
      if (samples == 0) break;
      continue;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Reading the renderer's name needs the current context. On a software rasteriser auto goes
    // from 4 to 0, while an explicit 4 is kept.
    if (samples > 0 && autoSamples && eng::render::isSoftwareRasteriser(eng::render::glRendererName())) continue;
    break;
  }
  if (!w->context_) {
    return eng::fail(std::string(options.flavor == eng::render::GlFlavor::Es ? "GLES 3.0" : "OpenGL 3.3 core") +
                     " context: " + error);
  }
  // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
  w->setVsync(options.vsync);
  return w;
}

// The context goes before its window; either may be null after a failed attempt.
GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

eng::Vec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return eng::Vec2(float(w), float(h));
}

// Can exceed windowSize() on a high-DPI display: 540 points at a scale of 2 are 1080 pixels.
eng::Vec2 GlWindow::framebufferSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return eng::Vec2(float(w), float(h));
}

void GlWindow::setVsync(bool on) {
  // Adaptive first (late frames tear instead of waiting a whole interval), then plain.
  if (on) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace app
