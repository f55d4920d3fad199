/*
 * Checks when a thrown token lands and whose count it then lowers. The spawner's current target is
 * set first, a spawn call throws the token, and frames run until it leaves tokens(); the target's
 * remaining count then shows the credit. Heights are set by hand where the landing limit itself is
 * tested.
 */
#include "tests/construction/pay_world.h"

namespace game::test {
namespace {

class PaymentTokenTest : public PayWorld {
 protected:
  // A token thrown by the spawner and then held still at a height.
  VisualBuidlPhfysic& heldToken(void (VisualBuildSC::*spawn)(int32_t), float height) {
    (gc().VisSC.get()->*spawn)(5);
    frames(1);  // its start: the throw
    auto flying = tokens();
    EXPECT_EQ(flying.size(), 1u);
    VisualBuidlPhfysic& t = *flying.back();
    // Kinematic, so that the throw no longer moves it and the height set below decides the
    // landing.
    t.RB->setKinematic(true);
    eng::Vec3 p = t.object().position();
    t.object().setPosition(eng::Vec3(p.x, height, p.z));
    return t;
  }
};

TEST_F(PaymentTokenTest, ASiteTokenLandsBelowHalfAUnitATileTokenOnlyBelowATenth) {
  prices = {{"Builder_First", {100, 0}}, {"Tile_First", {100, 0}}};
  start();
  gc().VisSC->BuildTransform = &site("Builder_First");
  gc().VisSC->PlitkaTransform = &tile("Tile_First");

  heldToken(&VisualBuildSC::VisualSpawnDollar, 0.3f);
  frames(1);
  EXPECT_TRUE(tokens().empty());
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar, 95);

  // The height that landed the site token leaves this one in the air: the count stays 100 until it
  // is put at 0.05, then drops by the 5 it carries.
  VisualBuidlPhfysic& tileToken = heldToken(&VisualBuildSC::VisualSpawnBitcoin, 0.3f);
  frames(5);
  EXPECT_EQ(tokens().size(), 1u);
  EXPECT_EQ(tile("Tile_First").PlitkaOpenCount_Bitcoin, 100);
  tileToken.object().setPosition(eng::Vec3(0, 0.05f, 0));
  frames(1);
  EXPECT_TRUE(tokens().empty());
  EXPECT_EQ(tile("Tile_First").PlitkaOpenCount_Bitcoin, 95);
}

TEST_F(PaymentTokenTest, TokensKeepTheirTargetAndGrowToTheirFullScale) {
  prices = {{"Builder_First", {100, 0}}, {"Builder_Second", {100, 0}}};
  start();
  VisualBuildSC& spawner = *gc().VisSC;
  spawner.BuildTransform = &site("Builder_First");
  spawner.VisualSpawnDollar(3);
  // Changing the spawner's target must not redirect the token already thrown.
  spawner.BuildTransform = &site("Builder_Second");
  spawner.VisualSpawnAlmaz(4);
  auto flying = tokens();
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_EQ(flying[0]->BuildTransform.get(), &site("Builder_First"));
  EXPECT_TRUE(flying[1]->Almaz);
  EXPECT_EQ(flying[1]->object().parent(), nullptr) << "detached from the spawner";
  seconds(0.5);
  EXPECT_GT(flying[0]->x, 0.0f);
  EXPECT_EQ(flying[0]->object().localScale(), eng::Vec3(flying[0]->x));
  landAll();
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar, 97);
  // This site has no Ore price, so the count goes from 0 to -4: a landing is not clamped at zero.
  EXPECT_EQ(site("Builder_Second").BuildCount_Ore, -4);
}

TEST_F(PaymentTokenTest, ATokenThatNeverComesDownLandsWhereItIsTenSecondsAfterTheThrow) {
  prices = {{"Builder_First", {100, 0}}};
  start();
  gc().VisSC->BuildTransform = &site("Builder_First");
  VisualBuidlPhfysic& t = heldToken(&VisualBuildSC::VisualSpawnDollar, 30);
  (void)t;
  // Held at 30 it can't land by height; 9.5 and then 0.6 seconds bracket the ten-second limit.
  seconds(9.5);
  EXPECT_EQ(tokens().size(), 1u);
  seconds(0.6);
  EXPECT_TRUE(tokens().empty());
  EXPECT_EQ(site("Builder_First").BuildCount_Dollar, 95);
}

}  // namespace
}  // namespace game::test
