// The main scene carries a site for every construction effect, and what each one switches.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "construction/builder_sc.h"
#include "construction/construction_effects.h"
#include "core/game_controller.h"
#include "core/sequence_line.h"
#include "platform/services/event_lines.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "player/player_controller.h"
#include "tests/scenarios/main_scene.h"

namespace scenario {
namespace {

// Gathers the names of the sites the controller holds, looks up each effect's site name among
// them, then checks the references the effects work through. The checks run on a loaded scene with
// nothing built, so they describe the starting state.
TEST(EffectSites, EverySiteOfTheTableAndWhatItsEffectSwitches) {
  MainScene game;
  ASSERT_TRUE(game);
  game::GameController& gc = *game::findGameController(game.scene());
  std::set<std::string> sites;
  for (auto& site : gc.BuilderSC_Box)
    if (site) sites.insert(std::string(site->object().name()));
  // The casts walk the enum from 0 to StatuyaBuildVoid, so the values must stay contiguous with
  // that one last. An effect added after it would not be looked up here.
  for (int e = 0; e <= int(game::ConstructionEffect::StatuyaBuildVoid); ++e) {
    const std::string name(game::constructionEffectSite(game::ConstructionEffect(e)));
    EXPECT_TRUE(sites.count(name)) << name;
  }
  // Index 16 is the highest one the restore test below reads, hence at least 17 entries.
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
  // Each link is asserted before the next is followed, since a missing target or parent would
  // otherwise be dereferenced on the way to the BuilderSC.
  for (const eng::ObjectRef* target : {&gc.Most2, &gc.Most3}) {
    ASSERT_TRUE(*target);
    ASSERT_TRUE((*target)->parent());
    EXPECT_TRUE((*target)->parent()->getComponent<game::BuilderSC>()) << "the bridge's site is on the target's parent";
  }
  ASSERT_TRUE(gc.PC);
  EXPECT_TRUE(gc.PC->HouseTransform);
  EXPECT_TRUE(gc.PC->BridgeTransform);
}

// Every site shows what it still costs: a site that takes both currencies has both labels,
// far enough apart on its pad that the two texts never overlap.
TEST(EffectSites, EverySiteShowsEachOfItsPrices) {
  MainScene game;
  ASSERT_TRUE(game);
  game::GameController& gc = *game::findGameController(game.scene());
  for (auto& site : gc.BuilderSC_Box) {
    ASSERT_TRUE(site);
    const std::string name(site->object().name());
    ASSERT_TRUE(site->BuildPriceText_Dollar) << name;
    // Only a BuildType of 2 takes both currencies; other sites need no more than the dollar label
    // checked above.
    if (site->BuildType != 2) continue;
    ASSERT_TRUE(site->BuildPriceText_Ore) << name << " takes Ore too but has no label for it";
    // The gap is measured between the label positions along world z and compared with one text
    // height, the dollar label's size times its world y scale. With size 2 and scale 0.5 the
    // height is 1, so a gap of 1.2 passes and a gap of exactly 1 fails.
    const float apart = std::abs(site->BuildPriceText_Dollar->object().position().z -
                                 site->BuildPriceText_Ore->object().position().z);
    const float height = site->BuildPriceText_Dollar->size * site->BuildPriceText_Dollar->object().lossyScale().y;
    EXPECT_GT(apart, height) << name << ": the two price labels overlap";
  }
}

// Every building finished in the save: the start restores them silently and the world
// stands as their effects leave it.
TEST(EffectSites, ASaveWithEverythingBuiltRestoresSilently) {
  // The log, its capture and the haptics recorder are declared before the session, so they are
  // destroyed after it and the pointers handed over in the options stay valid throughout.
  eng::Log log;
  eng::LogCapture logged(log);
  eng::RecordingHaptics haptics;
  app::SessionOptions o;
  o.scenePath = app::defaultScenePath();
  o.saveMode = app::SaveMode::Memory;
  o.log = &log;
  o.haptics = &haptics;
  o.logToStandardError = false;
  // Consent stored as 1 lets loading run by itself, with no press on Accept.
  o.storeValues = {{std::string(game::keys::ConsentAccept), int32_t(1)}};
  constexpr int kSites = 15;
  // Writes the finished mark for indices 0 to 14. The count is compared with BuilderSC_Box below,
  // so a site added to the scene without raising kSites fails there instead of staying unbuilt
  // unnoticed.
  for (int k = 0; k < kSites; ++k) o.storeValues.push_back({game::keys::indexed(game::keys::PrefsBuildUnlock, k), int32_t(1)});
  auto opened = app::GameSession::open(o);
  ASSERT_TRUE(opened) << opened.error();
  auto& session = **opened;
  // 90 frames at 60 a second are 1.5 seconds, enough to pass the second of loading.
  session.loop().runFixedFrames(90, 60);
  game::GameController& gc = *game::findGameController(session.scene());
  ASSERT_EQ(gc.BuilderSC_Box.size(), size_t(kSites));
  EXPECT_TRUE(gc.Loading);
  EXPECT_TRUE(haptics.pulses().empty());
  // The capture was in place before the session opened, so lines logged while the save is being
  // restored are covered as well as those of the frames played.
  for (const auto& e : logged.entries()) {
    EXPECT_FALSE(e.message.starts_with(eng::kAnalyticsLinePrefix)) << e.message;
    EXPECT_FALSE(e.message.starts_with(game::kSequenceLinePrefix)) << e.message;
  }
  for (bool game::GameController::*flag : {&game::GameController::ObmenBuildBool, &game::GameController::StiralkaBuild,
                                           &game::GameController::BitcoinFarmBuild, &game::GameController::OreBuild,
                                           &game::GameController::EfirFarmBuild, &game::GameController::Most_2,
                                           &game::GameController::Most_3})
    EXPECT_TRUE(gc.*flag);
  EXPECT_FALSE(gc.House_1->activeSelf());
  EXPECT_TRUE(gc.House_2->activeSelf());
  EXPECT_TRUE(gc.OrePanel->activeSelf());
  EXPECT_TRUE(gc.EfirPanel->activeSelf());
  EXPECT_TRUE(gc.LockUnlockButton[16]->activeSelf());
  // The opposite of the first test, where no exchanger stands and the same blocks are hidden.
  for (auto& block : gc.BlockPitki) EXPECT_TRUE(block->activeSelf()) << "no tile is open";
  EXPECT_TRUE(gc.routineRunning("RewordTimerIE"));
  EXPECT_FALSE(gc.UI_Blocker->activeSelf());
}

}  // namespace
}  // namespace scenario
