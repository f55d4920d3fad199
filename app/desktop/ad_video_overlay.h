#pragma once
#include <vector>

#include "platform/base/math.h"
#include "platform/ui/box2.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {
class SimulatedAdNetwork;
}

namespace app {

// The simulated network's rewarded video as the desktop shows it: a full-window screen
// over the game with a countdown to the reward, a progress bar and a close button.
// While it is up it takes every touch; closing it before the end pays nothing.
class AdVideoOverlay {
 public:
  explicit AdVideoOverlay(eng::SimulatedAdNetwork& network) : network_(network) {}

  bool showing() const;
  // What to draw over the game's UI this frame, in window pixels; none while no video plays.
  std::vector<eng::UiDrawItem> items(eng::Vec2 windowSize) const;
  // A press anywhere while the video shows: on the close button it closes the video.
  void pointerDown(eng::Vec2 pixel, eng::Vec2 windowSize);

  // The close button's place for a window of this size.
  static eng::Box2 closeButton(eng::Vec2 windowSize);

 private:
  eng::SimulatedAdNetwork& network_;
};

}  // namespace app
