/*
 * Carries the news of an unreadable save from the code that found it to the player.
 * noticeDamagedSave() attaches a notice to the hub and fills in its two strings; the notice's
 * start() later builds the sentence, shows it through the hub beside it and removes itself.
 */
#include "core/damaged_save_notice.h"

#include "core/game_controller.h"
#include "core/message_panel.h"
#include "platform/scene/scene.h"

namespace game {

std::string DamagedSaveNotice::text(std::string_view keptAsFileName, std::string_view restoredFrom) {
  const std::string kept = "Your saved game could not be read. It was kept as " + std::string(keptAsFileName);
  // An empty time selects the new-game ending; any other text is quoted as the backup's time.
  if (restoredFrom.empty()) return kept + "; a new game has started.";
  return kept + "; your game as it was backed up on " + std::string(restoredFrom) + " has been restored.";
}

void DamagedSaveNotice::start() {
  if (auto* gc = object().getComponent<GameController>()) showMessage(*gc, text(keptAs, restoredFrom));
  scene().destroy(this);
}

void DamagedSaveNotice::describe(eng::TypeBuilder<DamagedSaveNotice>& t) {
  t.field("keptAs", &DamagedSaveNotice::keptAs);
  t.field("restoredFrom", &DamagedSaveNotice::restoredFrom);
}

bool noticeDamagedSave(eng::Scene& scene, std::string_view keptAsFileName, std::string_view restoredFrom) {
  GameController* hub = findGameController(scene);
  if (!hub) return false;
  auto* notice = hub->object().addComponent<DamagedSaveNotice>();
  // Filled after the component is added, so start() must not run before these two lines.
  notice->keptAs = std::string(keptAsFileName);
  notice->restoredFrom = std::string(restoredFrom);
  return true;
}

}  // namespace game
