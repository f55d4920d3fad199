/*
 * Translates SDL mouse and finger events into sink calls in framebuffer pixels. handle() picks the
 * pointer id, and down_ decides what gets through: a press enters it, a move updates it and a
 * release removes it, so the sink hears moves and ups only for pointers it saw go down. Both
 * conversions depend on the sizes last given to setWindowSize().
 */
#include "app/desktop/pointer_input.h"

#include <algorithm>

namespace app {

namespace {
constexpr int kMousePointer = 0;
}

void PointerInput::setWindowSize(eng::Vec2 windowPoints, eng::Vec2 framebufferPixels) {
  // Clamped to at least 1 each way, because fromMouse() divides by this size.
  windowPoints_ = glm::max(windowPoints, eng::Vec2(1, 1));
  framebuffer_ = glm::max(framebufferPixels, eng::Vec2(1, 1));
}

eng::Vec2 PointerInput::fromMouse(int x, int y) const {
  // With a window of 800 x 600 points and a framebuffer of 1600 x 1200 the scale is 2, so a click
  // at (100, 50) becomes (200, 100).
  return eng::Vec2(float(x), float(y)) * (framebuffer_ / windowPoints_);
}

eng::Vec2 PointerInput::fromTouch(float x, float y) const {
  // Touch positions are fractions of the window.
  return eng::Vec2(std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)) * framebuffer_;
}

int PointerInput::fingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The smallest id not in use, so ids stay small and are reused.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == id; })) ++id;
  fingers_[key] = id;
  return id;
}

bool PointerInput::handle(const SDL_Event& e, PointerSink& sink) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // a copy of a touch
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const eng::Vec2 p = fromMouse(e.button.x, e.button.y);
      const bool held = down_.count(kMousePointer) != 0;
      if (e.type == SDL_MOUSEBUTTONDOWN && !held) {
        down_[kMousePointer] = p;
        sink.pointerDown(kMousePointer, p);
      } else if (e.type == SDL_MOUSEBUTTONUP && held) {
        down_.erase(kMousePointer);
        sink.pointerUp(kMousePointer, p);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      auto it = down_.find(kMousePointer);
      if (it == down_.end()) return true;
      const eng::Vec2 p = fromMouse(e.motion.x, e.motion.y);
      it->second = p;
      sink.pointerMove(kMousePointer, p);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // a copy of the mouse
      const eng::Vec2 p = fromTouch(e.tfinger.x, e.tfinger.y);
      const int id = fingerPointer(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;  // a finger we never saw go down
      if (e.type == SDL_FINGERDOWN) {
        if (down_.count(id)) return true;
        down_[id] = p;
        sink.pointerDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        if (!down_.count(id)) return true;
        down_[id] = p;
        sink.pointerMove(id, p);
      } else {
        // The mapping goes first, even if the pointer is not in down_, so that its id is free
        // again: with 1 and 2 down, lifting 1 lets the next finger be 1.
        fingers_.erase(std::make_pair(e.tfinger.touchId, e.tfinger.fingerId));
        if (!down_.count(id)) return true;
        down_.erase(id);
        sink.pointerUp(id, p);
      }
      return true;
    }
    default:
      return false;
  }
}

void PointerInput::releaseAll(PointerSink& sink) {
  // Both maps are emptied before the sink is called, so a sink that calls back finds nothing held.
  // The real releases that arrive later are dropped, since their pointers are no longer known.
  auto held = std::move(down_);
  down_.clear();
  fingers_.clear();
  for (auto& [id, p] : held) sink.pointerUp(id, p);
}

}  // namespace app
