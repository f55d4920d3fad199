#pragma once
#include <cstdint>
#include <string>

namespace game {
class GameController;
}

namespace game::upgrade {

// The hub's part of the upgrade rows; its named operations are one-line entry points.

// Start-up: the upgrade panel's first layout, anchored on the first row's buy button.
void layOutMenu(GameController& gc);
// Start-up: every row in order gets the hub and starts (which applies its value).
void startRows(GameController& gc);
// The buy buttons against the current Bitcoin and Efir balances.
void refreshButtons(GameController& gc);
// A buy button: the row goes up a level for its cost, when the wallet covers it.
void buy(GameController& gc, int32_t row);
// A finished video for this row's placement: one level up, paid by nothing.
void winByVideo(GameController& gc, int32_t row);

}  // namespace game::upgrade
