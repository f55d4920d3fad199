/*
 * Turns a key press into a tap on a settings button. pressSettingsKey() tries the open method
 * before the close one, and tappableButton() accepts only a button on which a tap would really
 * land, so whatever covers the screen blocks the key too.
 */
#include "app/desktop/settings_key.h"

#include <array>

#include "platform/scene/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace app {

namespace {

// The first button bound to the controller's `method` that a tap at its centre would reach.
eng::UiButton* tappableButton(eng::Scene& scene, const eng::GameObject& controller, std::string_view method) {
  eng::UiSystem& ui = scene.system<eng::UiSystem>();
  eng::UiButton* found = nullptr;
  eng::forEachUiObject(scene, [&](eng::GameObject& o, eng::Canvas& canvas) {
    if (found) return;
    auto* button = o.getComponent<eng::UiButton>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return;
    if (button->method != method || button->target.get() != &controller) return;
    const auto rect = eng::screenRectOf(o);
    if (!rect) return;
    // The hit test takes window coordinates, so the canvas centre is converted first. What it hits
    // may be a part of the button, hence the comparison by owning button.
    eng::GameObject* hit = ui.hitTest(canvas.canvasToWindow(rect->centre()));
    if (hit && eng::owningButton(*hit) == button) found = button;
  });
  return found;
}

}  // namespace

std::string_view pressSettingsKey(eng::Scene& scene) {
  eng::GameObject* controller = scene.findWithTag("GameController");
  if (!controller) return {};
  static constexpr std::array<std::string_view, 2> kMethods{"SettingsOpen", "SettingsClose"};
  for (std::string_view method : kMethods)
    if (eng::UiButton* button = tappableButton(scene, *controller, method))
      if (scene.system<eng::UiSystem>().press(button->object())) return method;
  return {};
}

}  // namespace app
