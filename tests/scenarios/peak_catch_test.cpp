// Many nodes chopped at once on the main scene: every piece they throw is caught and
// credited, however many fly together.
#include <gtest/gtest.h>

#include "app/session/game_session.h"
#include "bench/peak_nodes.h"

TEST(PeakCatch, EveryPieceOfTwoHundredNodesChoppedAtOnceIsCredited) {
  app::SessionOptions options = app::quietMainSceneInMemory();
  auto opened = app::GameSession::open(options);
  ASSERT_TRUE(opened) << opened.error();
  app::GameSession& session = **opened;
  eng::Scene& scene = session.scene();
  session.loop().runForSeconds(1.2);  // past loading

  constexpr int kNodes = 200;  // 5,000 pieces in the air together
  const auto nodes = peak::placeNodes(scene, kNodes);
  session.loop().runFixedFrames(1, 50);
  auto* gc = game::findGameController(scene);
  ASSERT_NE(gc, nullptr);
  const int32_t money = gc->MoneyInt, ore = gc->OreInt;
  peak::chopAll(nodes);
  session.loop().runForSeconds(8, 50);

  EXPECT_EQ(gc->MoneyInt - money, peak::expectedMoney(kNodes));
  EXPECT_EQ(gc->OreInt - ore, peak::expectedOre(kNodes));
  // Nothing left lying or falling with a catchable tag.
  int left = 0;
  scene.forEachObject([&](eng::GameObject& o) {
    if (o.activeInHierarchy() && !o.parent() && (o.tag() == "Dollar" || o.tag() == "Dollar_2" || o.tag() == "Ore" || o.tag() == "Ore_2"))
      ++left;
  });
  EXPECT_EQ(left, 0);
}
