#pragma once
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>

#include "platform/base/math.h"

namespace app {

// Where pointer events go: positions in framebuffer pixels, origin top left, y down
// (UiSystem takes window pixels in that orientation and converts to the canvas).
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void pointerDown(int id, eng::Vec2 pixel) = 0;
  virtual void pointerMove(int id, eng::Vec2 pixel) = 0;
  virtual void pointerUp(int id, eng::Vec2 pixel) = 0;
};

// Turns SDL's mouse and touch events into pointer events. The left mouse button is
// pointer 0; fingers get 1, 2, ... while they are down. SDL's synthetic copies (mouse
// events made from touches, touches made from the mouse) are dropped, so one press
// is never seen twice. Moves are passed only while their pointer is down.
class PointerInput {
 public:
  // The window's size in its own coordinates (mouse events) and in framebuffer pixels
  // (what the sink gets); they differ on high-DPI screens.
  void setWindowSize(eng::Vec2 windowPoints, eng::Vec2 framebufferPixels);

  // True when the event was a pointer event (used or deliberately dropped).
  bool handle(const SDL_Event& e, PointerSink& sink);

  // Lifts every pointer that is still down (focus lost, window hidden), at its last place.
  void releaseAll(PointerSink& sink);

  size_t pointersDown() const { return down_.size(); }

 private:
  eng::Vec2 fromMouse(int x, int y) const;
  eng::Vec2 fromTouch(float x, float y) const;
  int fingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool create);

  eng::Vec2 windowPoints_{1, 1};
  eng::Vec2 framebuffer_{1, 1};
  std::map<int, eng::Vec2> down_;  // pointer id -> last position
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace app
