#pragma once
#include <string_view>

namespace game {

class GameController;

// Shows the hub's message pop-up (`MessagePanel`) with the text its `MessageText` holds
// and posts that text as a message shown to the player. Nothing without a panel.
void showMessagePanel(GameController& gc);
// Puts `text` into `MessageText`, then shows the panel as above.
void showMessage(GameController& gc, std::string_view text);

}  // namespace game
