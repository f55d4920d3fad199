#include "app/desktop/settings_key.h"

#include "platform/scene/scene.h"

namespace app {

bool openSettingsPanel(eng::Scene& scene) {
  eng::GameObject* controller = scene.findWithTag("GameController");
  if (!controller) return false;
  for (auto& c : controller->components()) {
    if (!c->type() || !c->isActiveAndEnabled()) continue;
    if (const eng::MethodInfo* m = c->type()->method("SettingsOpen"); m && m->arg == eng::MethodArg::None) {
      m->invoke(*c, eng::FieldValue{});
      return true;
    }
  }
  return false;
}

}  // namespace app
