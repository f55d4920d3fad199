#pragma once
#include <cstdint>
#include <string>

namespace game {
class GameController;
}

namespace game::upgrade {

// The hub's part of the upgrade rows; its named operations are one-line entry points.

// Where the upgrade panel stands, anchored on the first row's buy button, in the UI's
// local units: the button's parent, the button's height, and the parent's child 5 beside it.
struct MenuLayout {
  float panelX, panelY, panelScale;
  float buttonY;
  float besideX;
};
// Start-up's layout, and the one the second exchanger brings (with its extra button).
inline constexpr MenuLayout kFirstLayout{0, 27, 1.2f, -315, 130};
inline constexpr MenuLayout kSecondLayout{-270, 40, 1, -330, 130};

void layOutMenu(GameController& gc, const MenuLayout& layout = kFirstLayout);
// Start-up: every row in order gets the hub and starts (which applies its value).
void startRows(GameController& gc);
// The buy buttons against the current Bitcoin and Efir balances.
void refreshButtons(GameController& gc);
// A buy button: the row goes up a level for its cost, when the wallet covers it.
void buy(GameController& gc, int32_t row);
// A finished video for this row's placement: one level up, paid by nothing.
void winByVideo(GameController& gc, int32_t row);

}  // namespace game::upgrade
