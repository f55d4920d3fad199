#include "app/desktop/settings_key.h"

#include <gtest/gtest.h>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"

namespace {

class FakeController : public eng::Behaviour {
 public:
  int opened = 0;
  void SettingsOpen() { ++opened; }
  static void describe(eng::TypeBuilder<FakeController>& t) { t.method("SettingsOpen", &FakeController::SettingsOpen); }
};

class Bystander : public eng::Behaviour {};

}  // namespace

TEST(SettingsKey, CallsSettingsOpenOnTheTaggedController) {
  eng::TypeRegistry types;
  types.add<FakeController>("FakeController");
  types.add<Bystander>("Bystander");
  eng::Scene scene(types);
  EXPECT_FALSE(app::openSettingsPanel(scene));  // no controller yet: nothing happens

  eng::GameObject* decoy = scene.createObject("Decoy");
  auto* untagged = decoy->addComponent<FakeController>();
  eng::GameObject* hub = scene.createObject("Hub");
  hub->addComponent<Bystander>();
  EXPECT_FALSE(app::openSettingsPanel(scene));
  hub->setTag("GameController");
  EXPECT_FALSE(app::openSettingsPanel(scene));  // tagged, but nothing to call

  auto* controller = hub->addComponent<FakeController>();
  EXPECT_TRUE(app::openSettingsPanel(scene));
  EXPECT_EQ(controller->opened, 1);
  EXPECT_EQ(untagged->opened, 0);

  controller->setEnabled(false);
  EXPECT_FALSE(app::openSettingsPanel(scene));
  EXPECT_EQ(controller->opened, 1);
}
