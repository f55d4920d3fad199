// What finished buildings bring, in play and when a save is restored.
#include <gtest/gtest.h>

#include "construction/construction_effects.h"
#include "tests/construction/effects_world.h"

namespace game::test {
namespace {

// finish() pays the whole price into the site, so the effect has run by the next line, with no
// worker, token or frame in between. Block0 therefore goes from hidden to shown at that call, and
// the camera routine is caught just as it starts.
TEST(ConstructionEffects, FirstExchangerInPlayWithNoTileOpen) {
  EffectsWorld w;
  w.start();
  EXPECT_FALSE(w.shown("Guides/Block0")) << "hidden at the end of loading while no exchanger stands";
  w.finish("Builder_Obmenik");
  EXPECT_TRUE(w.gc->ObmenBuildBool);
  EXPECT_TRUE(w.shown("Guides/Block0"));
  EXPECT_TRUE(w.shown("Guides/Block1"));
  EXPECT_TRUE(w.shown("Guides/StrelkaTree_House"));
  EXPECT_FALSE(w.shown("Guides/StrelkaTree_1"));
  EXPECT_FALSE(w.shown("Guides/StrelkaTree_2"));
  EXPECT_TRUE(w.gc->routineRunning("ObuchenieCameraHouseIE"));
  EXPECT_TRUE(w.shown("Canvas/UIBlocker"));
  EXPECT_TRUE(w.gc->routineRunning("RewordTimerIE"));
  // start() empties the log at its end, so this is exactly what the finish reported.
  EXPECT_EQ(w.stages(), std::vector<std::string>{"Atm_1"});
}

TEST(ConstructionEffects, FirstExchangerWithATileOpenLeavesTheBlocksAlone) {
  EffectsWorld w;
  w.start();
  // With a tile open the exchanger skips the blocks; the arrow to the house does not depend on it.
  w.gc->PlitkaOpen();
  w.finish("Builder_Obmenik");
  EXPECT_FALSE(w.shown("Guides/Block0"));
  EXPECT_TRUE(w.shown("Guides/StrelkaTree_House"));
}

TEST(ConstructionEffects, FirstExchangerRestoredDoesTheSameWithoutCameraOrReport) {
  EffectsWorld w;
  // Opens the world once to learn the site's index and writes its key; start() then opens it again
  // over the same store.
  w.saveFinished({"Builder_Obmenik"});
  w.start();
  EXPECT_TRUE(w.gc->ObmenBuildBool);
  EXPECT_TRUE(w.shown("Guides/Block0")) << "shown by the restored exchanger and kept after loading";
  EXPECT_TRUE(w.shown("Guides/StrelkaTree_House"));
  EXPECT_FALSE(w.shown("Guides/StrelkaTree_1"));
  EXPECT_FALSE(w.anySequence());
  EXPECT_FALSE(w.shown("Canvas/UIBlocker"));
  // The timer belongs to the standing exchanger, so it runs after a restore as in play; the camera
  // does not.
  EXPECT_TRUE(w.gc->routineRunning("RewordTimerIE"));
  EXPECT_TRUE(w.sequenceLines().empty());
  EXPECT_TRUE(w.stages().empty());
}

// At the end of loading the blocks are hidden while no exchanger stands; a restored one
// shows them while no tile is open, and leaves them as the scene has them otherwise.
TEST(ConstructionEffects, TileBlocksAfterLoadingFollowTheExchangerAndTheOpenTiles) {
  {
    EffectsWorld w;
    w.start();
    EXPECT_FALSE(w.shown("Guides/Block0"));
    EXPECT_FALSE(w.shown("Guides/Block1"));
  }
  {
    EffectsWorld w;
    w.saveFinished({"Builder_Obmenik"});
    w.start();
    EXPECT_TRUE(w.shown("Guides/Block0"));
    EXPECT_TRUE(w.shown("Guides/Block1"));
  }
  EffectsWorld w;
  w.saveFinished({"Builder_Obmenik"});
  // An open tile. The scene has Block0 shown and Block1 hidden, so one of each below proves that
  // neither the exchanger nor the end of loading changed them.
  w.store.setInt(keys::indexed(keys::PrefsPlitkaUnlock, 0), 1);
  w.start();
  EXPECT_EQ(w.gc->plitkaCount(), 1);
  EXPECT_TRUE(w.shown("Guides/Block0")) << "scene state";
  EXPECT_FALSE(w.shown("Guides/Block1")) << "scene state";
}

TEST(ConstructionEffects, DiamondCollectorRestoredUnlocksBothBridgesAtOnce) {
  EffectsWorld w;
  w.saveFinished({"Builder_Ore_Passive"});
  // Without consent and after one frame, so the unlocks come from the restore itself and not from
  // a later step of loading.
  w.start(false);
  EXPECT_TRUE(w.site("Builder_Most_2").Unlock);
  EXPECT_TRUE(w.site("Builder_Most_3").Unlock);
  EXPECT_TRUE(w.site("Builder_Most_2").BC->enabled());
  EXPECT_TRUE(w.gc->OreBuild);
  // Entries 8 to 11 are the collector's four buttons: first and third on, second and fourth off.
  EXPECT_EQ(w.entries()[8], true);
  EXPECT_EQ(w.entries()[9], false);
  EXPECT_EQ(w.entries()[10], true);
  EXPECT_EQ(w.entries()[11], false);
  EXPECT_FALSE(w.anySequence());
}

TEST(ConstructionEffects, DiamondCollectorInPlayLeavesTheBridgesToTheSequence) {
  EffectsWorld w;
  w.start();
  EXPECT_FALSE(w.site("Builder_Most_2").BC->enabled()) << "bridge sites start locked";
  w.finish("Builder_Ore_Passive");
  EXPECT_EQ(w.stages(), std::vector<std::string>{"Diamond_Collector"});
  EXPECT_TRUE(w.gc->routineRunning("DrillerIE"));
  // The finish itself must not unlock them; DrillerIE does it as the camera reaches each.
  EXPECT_FALSE(w.site("Builder_Most_2").Unlock);
  EXPECT_FALSE(w.site("Builder_Most_3").Unlock);
  // The camera reaches Most2 first, unlocks its site, then Most3.
  while (!w.site("Builder_Most_2").Unlock && w.now() < 20) w.frames(1);
  // The loop also ends at 20 seconds, so a sequence that stalls fails here instead of running on.
  EXPECT_TRUE(w.site("Builder_Most_2").Unlock);
  // Seen in the very frame Most2 opens, which proves the order of the two.
  EXPECT_FALSE(w.site("Builder_Most_3").Unlock);
  w.runSequencesOut();
  EXPECT_TRUE(w.site("Builder_Most_3").Unlock);
  EXPECT_TRUE(w.site("Builder_Most_3").BC->enabled());
  EXPECT_EQ(w.sequenceLines(), (std::vector<std::string>{"DrillerIE start", "DrillerIE end"}));
}

TEST(ConstructionEffects, SecondExchangerInPlayWithTheOldHouseGoneSwapsAtOnce) {
  EffectsWorld w;
  w.start();
  // The sequence hangs on the old house being shown; with it hidden the swap, the panel and the
  // entry come at once.
  w.at("Guides/House_1").setActive(false);
  w.finish("Builder_Obmenik_2");
  EXPECT_EQ(w.stages(), std::vector<std::string>{"Atm_2"});
  EXPECT_FALSE(w.anySequence());
  EXPECT_FALSE(w.shown("Guides/House_1"));
  EXPECT_TRUE(w.shown("Guides/House_2"));
  EXPECT_TRUE(w.shown("Canvas/EfirPanel"));
  EXPECT_TRUE(w.entry(16));
}

// The houses change when the camera rig stands within 0.5 of HouseView, not at the finish. The
// frame-by-frame loop stops at the swap, so the distance is measured at that moment; OrePanel must
// still be hidden then, since it appears only when the sequence ends.
TEST(ConstructionEffects, SecondExchangerInPlaySwapsTheHousesBeforeTheCamera) {
  EffectsWorld w;
  w.start();
  EXPECT_FALSE(w.shown("Canvas/OrePanel"));
  w.finish("Builder_Obmenik_2");
  EXPECT_TRUE(w.gc->routineRunning("HouseUpgradeIE"));
  EXPECT_TRUE(w.shown("Guides/House_1")) << "the sequence swaps them once the camera is there";
  while (w.shown("Guides/House_1") && w.now() < 20) w.frames(1);
  EXPECT_TRUE(w.shown("Guides/House_2"));
  EXPECT_LT(glm::distance(w.at("CameraRig").position(), w.at("Guides/HouseView").position()), 0.5f);
  EXPECT_FALSE(w.shown("Canvas/OrePanel"));
  w.runSequencesOut();
  EXPECT_TRUE(w.shown("Canvas/OrePanel")) << "shown at the end of the sequence";
}

TEST(ConstructionEffects, SecondExchangerRestoredSwapsWithoutSequence) {
  EffectsWorld w;
  w.saveFinished({"Builder_Obmenik_2"});
  w.start();
  EXPECT_FALSE(w.shown("Guides/House_1"));
  EXPECT_TRUE(w.shown("Guides/House_2"));
  EXPECT_TRUE(w.entry(16));
  EXPECT_FALSE(w.anySequence());
  EXPECT_TRUE(w.stages().empty());
}

// The upgrade panel: start-up lays it out one way, the second exchanger (in play or
// restored) the other, with the depths kept.
TEST(ConstructionEffects, SecondExchangerRelaysTheUpgradePanel) {
  // Exact comparisons: z must stay 2 for the panel and 3 for the buttons, and the buttons move in
  // y alone.
  auto expectLayout = [](EffectsWorld& w, eng::Vec3 panel, float scale, float buttonY) {
    EXPECT_EQ(w.at("Canvas/UpgradePanel").localPosition(), panel);
    EXPECT_EQ(w.at("Canvas/UpgradePanel").localScale(), eng::Vec3(scale));
    EXPECT_EQ(w.at("Canvas/UpgradePanel/Buy").localPosition(), eng::Vec3(40, buttonY, 3));
    EXPECT_EQ(w.at("Canvas/UpgradePanel/Video").localPosition(), eng::Vec3(130, buttonY, 3));
  };
  {
    EffectsWorld w;
    w.start();
    expectLayout(w, {0, 27, 2}, 1.2f, -315);
    EXPECT_FALSE(w.entry(16)) << "hidden at start-up";
    w.finish("Builder_Obmenik_2");
    // Read right after the finish, while HouseUpgradeIE still runs: the layout does not wait for
    // the sequence.
    expectLayout(w, {-270, 40, 2}, 1, -330);
  }
  EffectsWorld w;
  w.saveFinished({"Builder_Obmenik_2"});
  w.start(false);
  // The start-up layout must not run over the one the restored exchanger set.
  expectLayout(w, {-270, 40, 2}, 1, -330);
}

TEST(ConstructionEffects, ProducerButtonsAndBuildFlags) {
  struct Case {
    const char* site;
    size_t first;  // first of its four buttons
    // Pointer to member, so that one loop reads a different hub flag for each producer.
    bool GameController::*flag;
    const char* stage;
  };
  for (const Case& c : {Case{"Builder_Stiralka", 0, &GameController::StiralkaBuild, "Washer"},
                        Case{"Builder_BitcoinMachine", 4, &GameController::BitcoinFarmBuild, "Bitcoin_farm"},
                        Case{"Builder_Efir_Passive", 12, &GameController::EfirFarmBuild, "Etcoin_farm"}}) {
    SCOPED_TRACE(c.site);
    EffectsWorld w;
    w.start();
    // Taken after start(), so the 13 buttons outside the producer's four must keep the state they
    // had.
    std::vector<bool> expected = w.entries();
    expected[c.first] = expected[c.first + 2] = true;
    expected[c.first + 1] = expected[c.first + 3] = false;
    EXPECT_FALSE(w.gc->*c.flag);
    w.finish(c.site);
    EXPECT_TRUE(w.gc->*c.flag);
    EXPECT_EQ(w.entries(), expected) << "only its own four buttons change";
    EXPECT_EQ(w.stages(), std::vector<std::string>{c.stage});
  }
}

TEST(ConstructionEffects, BridgeFlagsAndTheFirstBridgesCounter) {
  EffectsWorld w;
  w.start();
  w.finish("Builder_Most_2");
  w.finish("Builder_Most_3");
  EXPECT_TRUE(w.gc->Most_2);
  EXPECT_TRUE(w.gc->Most_3);
  EXPECT_EQ(w.stages(), (std::vector<std::string>{"Bridge_2", "Bridge_3"}));
  // Called on the hub directly, with no site paid; OrePanel is what it shows.
  w.gc->Most_1_Build();
  EXPECT_TRUE(w.shown("Canvas/OrePanel"));
}

// The effects are chosen by the site's name; one that matches none still finishes as a site, yet
// leaves buttons, flags, log and routines as they were.
TEST(ConstructionEffects, AnUnknownSiteNameHasNoEffect) {
  EffectsWorld w;
  w.start();
  const std::vector<bool> before = w.entries();
  w.finish("Builder_Unknown");
  EXPECT_TRUE(w.site("Builder_Unknown").FinishBool);
  EXPECT_EQ(w.entries(), before);
  EXPECT_TRUE(w.stages().empty());
  EXPECT_FALSE(w.anySequence());
  EXPECT_FALSE(w.gc->routineRunning("RewordTimerIE"));
  for (bool GameController::*flag : {&GameController::ObmenBuildBool, &GameController::StiralkaBuild,
                                     &GameController::BitcoinFarmBuild, &GameController::OreBuild,
                                     &GameController::EfirFarmBuild, &GameController::Most_2, &GameController::Most_3})
    EXPECT_FALSE(w.gc->*flag);
}

TEST(ConstructionEffects, StagesAreNeverReportedAtRestoreAndOnceInPlay) {
  EffectsWorld w;
  w.saveFinished({"Builder_Stiralka", "Builder_BitcoinMachine", "Builder_Obmenik", "Builder_Ore_Passive",
                  "Builder_Efir_Passive", "Builder_Most_2"});
  w.start();
  EXPECT_TRUE(w.stages().empty());
  EXPECT_TRUE(w.gc->StiralkaBuild && w.gc->BitcoinFarmBuild && w.gc->OreBuild && w.gc->EfirFarmBuild && w.gc->Most_2);
  EXPECT_TRUE(w.haptics.pulses().empty());
  w.finish("Builder_Obmenik_2");
  // Pays what is left, 5 - 5 = 0. The site still exists for this call because no time has passed
  // since it finished.
  w.finish("Builder_Obmenik_2");  // a second payment after the finish changes nothing
  EXPECT_EQ(w.stages(), std::vector<std::string>{"Atm_2"});
}

// Plain lookups, without a world: each effect maps to the site name that triggers it and the stage
// name it reports.
TEST(ConstructionEffects, TheTableFollowsTheGivenNames) {
  EXPECT_EQ(constructionEffectSite(ConstructionEffect::StiralkaUnlock), "Builder_Stiralka");
  EXPECT_EQ(constructionEffectStage(ConstructionEffect::StatuyaBuildVoid), "6_statue");
  EXPECT_EQ(constructionEffectSite(ConstructionEffect::Most_5_Unlock), "Builder_Most_5");
  EXPECT_EQ(constructionEffectStage(ConstructionEffect::OrePassiveBuildVoid), "Diamond_Collector");
}

}  // namespace
}  // namespace game::test
