#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <cstdint>
#include <optional>

namespace app {

// Tells when other windows cover all of the game's window. X11 reports it to a window
// that asks (and only where no compositor redirects windows, which never reports it);
// SDL does not pass it on, so the watcher asks for it and reads it from SDL's system
// events. On other window systems it never reports.
class CoverWatcher {
 public:
  explicit CoverWatcher(SDL_Window* window);

  // Whether the window is now wholly covered, when the event says so; nothing for any
  // other event.
  std::optional<bool> covered(const SDL_Event& e) const;
  bool watching() const { return xWindow_ != 0; }

 private:
  unsigned long xWindow_ = 0;  // the X11 window, 0 when not on X11
};

}  // namespace app
