#include "core/damaged_save_notice.h"

#include "core/game_controller.h"
#include "core/message_panel.h"
#include "platform/scene/scene.h"

namespace game {

std::string DamagedSaveNotice::text(std::string_view keptAsFileName) {
  return "Your saved game could not be read. It was kept as " + std::string(keptAsFileName) +
         "; a new game has started.";
}

void DamagedSaveNotice::start() {
  if (auto* gc = object().getComponent<GameController>()) showMessage(*gc, text(keptAs));
  scene().destroy(this);
}

void DamagedSaveNotice::describe(eng::TypeBuilder<DamagedSaveNotice>& t) {
  t.field("keptAs", &DamagedSaveNotice::keptAs);
}

bool noticeDamagedSave(eng::Scene& scene, std::string_view keptAsFileName) {
  GameController* hub = findGameController(scene);
  if (!hub) return false;
  hub->object().addComponent<DamagedSaveNotice>()->keptAs = std::string(keptAsFileName);
  return true;
}

}  // namespace game
