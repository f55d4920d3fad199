/*
 * Polls the store's commit error once a frame and shows a message when saving starts to fail or
 * works again. watchSaveTrouble attaches the component to the hub, because frame looks for the
 * GameController on its own object.
 */
#include "core/save_trouble_notice.h"

#include "core/game_controller.h"
#include "core/message_panel.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace game {

std::string SaveTroubleNotice::troubleText(std::string_view cause) {
  return "Your progress cannot be saved (" + std::string(cause) +
         "). The game keeps it and saves it as soon as it can.";
}

std::string SaveTroubleNotice::recoveredText() { return "Your progress is saved again."; }

// Each frame sees the commit of the frame before: the store commits after the frame hooks.
void SaveTroubleNotice::frame() {
  const eng::SettingsStore* store = scene().services().store;
  if (!store) return;
  std::string cause = store->commitError();
  // Compares only whether there is a cause, so a different cause during the same trouble is not
  // announced.
  if (cause.empty() == toldCause.empty()) return;  // only a change is news
  auto* gc = object().getComponent<GameController>();
  if (!gc) return;
  showMessage(*gc, cause.empty() ? recoveredText() : troubleText(cause));
  // Stored only after the message is shown; the early returns above leave the change pending for
  // the next frame.
  toldCause = std::move(cause);
}

void SaveTroubleNotice::describe(eng::TypeBuilder<SaveTroubleNotice>& t) {
  t.readOnly("toldCause", &SaveTroubleNotice::toldCause);
}

bool watchSaveTrouble(eng::Scene& scene) {
  GameController* hub = findGameController(scene);
  if (!hub) return false;
  hub->object().addComponent<SaveTroubleNotice>();
  return true;
}

}  // namespace game
