// The main scene carries a site for every construction effect, and what each one switches.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "construction/builder_sc.h"
#include "construction/construction_effects.h"
#include "core/game_controller.h"
#include "player/player_controller.h"
#include "tests/scenarios/main_scene.h"

namespace scenario {
namespace {

TEST(EffectSites, EverySiteOfTheTableAndWhatItsEffectSwitches) {
  MainScene game;
  ASSERT_TRUE(game);
  game::GameController& gc = *game::findGameController(game.scene());
  std::set<std::string> sites;
  for (auto& site : gc.BuilderSC_Box)
    if (site) sites.insert(std::string(site->object().name()));
  for (int e = 0; e <= int(game::ConstructionEffect::StatuyaBuildVoid); ++e) {
    const std::string name(game::constructionEffectSite(game::ConstructionEffect(e)));
    EXPECT_TRUE(sites.count(name)) << name;
  }
  ASSERT_GE(gc.LockUnlockButton.size(), 17u);
  for (auto& entry : gc.LockUnlockButton) EXPECT_TRUE(entry);
  EXPECT_FALSE(gc.BlockPitki.empty());
  for (auto& block : gc.BlockPitki) {
    ASSERT_TRUE(block);
    EXPECT_FALSE(block->activeSelf()) << "hidden at the end of loading while no exchanger stands";
  }
  for (const eng::ObjectRef* o : {&gc.StrelkaTree_1, &gc.StrelkaTree_2, &gc.StrelkaTree_House, &gc.House_1, &gc.House_2,
                                  &gc.UI_Blocker, &gc.OrePanel, &gc.EfirPanel})
    EXPECT_TRUE(*o);
  for (const eng::ObjectRef* target : {&gc.Most2, &gc.Most3}) {
    ASSERT_TRUE(*target);
    ASSERT_TRUE((*target)->parent());
    EXPECT_TRUE((*target)->parent()->getComponent<game::BuilderSC>()) << "the bridge's site is on the target's parent";
  }
  ASSERT_TRUE(gc.PC);
  EXPECT_TRUE(gc.PC->HouseTransform);
  EXPECT_TRUE(gc.PC->BridgeTransform);
}

}  // namespace
}  // namespace scenario
