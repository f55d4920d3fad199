/*
 * Asks X11 for one window's visibility changes and reads them from SDL's system events. The
 * constructor sets xWindow_ only once its checks have passed; while it is 0, covered() answers
 * nothing.
 */
#include "app/desktop/cover_watcher.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace app {

CoverWatcher::CoverWatcher(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL needs the caller's version filled in before it will return the window information.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window w = info.info.x11.window;
  // Adds to the events SDL already asked for, never replaces them.
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, w, &attributes)) return;
  XSelectInput(display, w, attributes.your_event_mask | VisibilityChangeMask);
  // SDL leaves system events off by default, and covered() depends on them.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  xWindow_ = w;
#else
  (void)window;
#endif
}

std::optional<bool> CoverWatcher::covered(const SDL_Event& e) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (xWindow_ == 0 || e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != VisibilityNotify || x.xvisibility.window != xWindow_) return std::nullopt;
  // A partly covered window gives false rather than nothing, which lets the caller end an earlier
  // covered state.
  return x.xvisibility.state == VisibilityFullyObscured;
#else
  (void)e;
  return std::nullopt;
#endif
}

}  // namespace app
