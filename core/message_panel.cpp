#include "core/message_panel.h"

#include <string>

#include "core/game_controller.h"
#include "platform/services/event_lines.h"
#include "platform/services/log.h"
#include "platform/ui/ui_text.h"

namespace game {

void showMessagePanel(GameController& gc) {
  if (!gc.MessagePanel) return;
  // Shown afresh each time, so that its timed fade counts from the latest message.
  gc.MessagePanel->setActive(false);
  gc.MessagePanel->setActive(true);
  const std::string text = gc.MessageText ? gc.MessageText->text : std::string();
  if (auto* log = gc.scene().services().log) log->info(std::string(eng::kMessageLinePrefix) + text);
}

void showMessage(GameController& gc, std::string_view text) {
  if (gc.MessageText) gc.MessageText->text = std::string(text);
  showMessagePanel(gc);
}

}  // namespace game
