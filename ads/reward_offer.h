#pragma once
#include <cstdint>

namespace game {

class GameController;

enum class OfferKind { Money, Almaz };

// Opens the money or diamond offer: fixes the box's worth, stops the worker, shows the
// card with the amount on the label that fits its text, and names the placement.
void openOffer(GameController& gc, OfferKind kind);
// Hides the offer panel and frees the joystick.
void closeOffer(GameController& gc);
// Pays what the advert service's placement names (a box, or an upgrade level).
void payReward(GameController& gc);
// Raises upgrade row `row` by a level without payment (a won video).
void raiseUpgradeRow(GameController& gc, int32_t row);

}  // namespace game
