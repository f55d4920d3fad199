// The bot's map: ways learned from walks, buildings' places, guesses that stall.
#include "app/headless/bot/route_map.h"

#include <gtest/gtest.h>

namespace {

using bot::Point;
using bot::RouteMap;

// Two shores 10 m apart, a bridge between them at x = 0: its pad on the near shore, its
// middle over the water and its far end on the other shore.
constexpr Point kNear{-20, 6}, kFarGoal{-20, 30};
constexpr Point kPad{0, 8}, kMiddle{0, 15};

void walkAlongShore(RouteMap& map) {
  for (double x = -20; x < 0; x += 1) map.walked({x, 8}, {x + 1, 8});
}

TEST(RouteMap, TheStraightWayIsTheFirstGuessOnUnknownGround) {
  RouteMap map;
  const auto way = map.plan(kNear, kFarGoal);
  ASSERT_TRUE(way);
  EXPECT_TRUE(way->empty());
}

TEST(RouteMap, OnceTheWaterStallsTheWorkerTheWayGoesOverTheBridgeToItsFarEnd) {
  RouteMap map;
  walkAlongShore(map);
  map.setLandmarks({{kPad}, {kMiddle, true}, {{2 * kMiddle.x - kPad.x, 2 * kMiddle.z - kPad.z}}});
  map.learn(kNear, kFarGoal, false);
  map.stuckAt({-20, 9.5}, {0, 1});  // against the water's edge
  // From the pad, the nearest place the map has to the goal, a straight guess comes first.
  const auto first = map.plan(kNear, kFarGoal);
  ASSERT_TRUE(first);
  ASSERT_FALSE(first->empty());
  EXPECT_NEAR(first->back().z, kPad.z, 1e-9);
  map.learn(kPad, kFarGoal, false);  // ... and stalls at the water too
  const auto way = map.plan(kNear, kFarGoal);
  ASSERT_TRUE(way);
  ASSERT_GE(way->size(), 2u);
  // Along the shore to the pad, over the deck to the far end, and on from there.
  const Point last = way->back(), beforeLast = (*way)[way->size() - 2];
  EXPECT_NEAR(last.x, 0, 1e-9);
  EXPECT_NEAR(last.z, 22, 1e-9);
  EXPECT_NEAR(beforeLast.z, 8, 1e-9);
}

TEST(RouteMap, WithNoBuildingToGoThroughAStalledGuessLeavesNoWay) {
  RouteMap map;
  map.learn(kNear, kFarGoal, false);
  EXPECT_FALSE(map.plan(kNear, kFarGoal));
  // A new building may open the way: the stalled guesses are tried again.
  map.forgetWalls();
  EXPECT_TRUE(map.plan(kNear, kFarGoal));
}

TEST(RouteMap, AGuessKeepsClearOfWhereTheWorkerStuckUntilThatPlaceIsOpened) {
  RouteMap map;
  map.stuckAt({0, 10}, {0, 1});  // a gate in a fence along z = 10
  const Point south{0, 0}, north{0, 20};
  EXPECT_FALSE(map.plan(south, north));
  map.opened({0, 10}, 6);
  const auto way = map.plan(south, north);
  ASSERT_TRUE(way);
  EXPECT_TRUE(way->empty());
}

TEST(RouteMap, AKnownTrailWinsOverALongStraightHope) {
  RouteMap map;
  // A U-shaped trail round the end of a wall: down, across and up again.
  for (double z = 0; z < 40; z += 1) map.walked({0, z}, {0, z + 1});
  for (double x = 0; x < 8; x += 1) map.walked({x, 40}, {x + 1, 40});
  for (double z = 40; z > 0; z -= 1) map.walked({8, z}, {8, z - 1});
  const auto way = map.plan({0, 0}, {8, 0});
  ASSERT_TRUE(way);
  EXPECT_TRUE(way->empty()) << "a short straight guess is still the best";
  for (double z = 0; z < 36; z += 1) map.stuckAt({4, z}, {1, 0});  // the wall, felt all along
  const auto round = map.plan({0, 0}, {8, 0});
  ASSERT_TRUE(round);
  EXPECT_GT(round->size(), 20u) << "round the wall's end by the trail";
  EXPECT_TRUE(map.known({8, 20}, 1));
  EXPECT_FALSE(map.known({30, 20}, 10));
}

TEST(RouteMap, FromWhereItStuckOnlyTheWayItCouldNotGoIsShut) {
  RouteMap map;
  map.stuckAt({0, 0}, {0, 1});
  EXPECT_FALSE(map.plan({0, 0}, {0, 30}));
  const auto back = map.plan({0, 0}, {30, -10});
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->empty());
}

TEST(RouteMap, PlacesOnTheTwoSidesOfAFenceStayApartOnTheTrail) {
  RouteMap map;
  // Walked up to a fence at z = 10 from the south, and later along its north side.
  map.walked({0, 0}, {0, 9.2});
  map.walked({-3, 10.8}, {3, 10.8});
  map.stuckAt({0, 9.3}, {0, 1});
  // North of the fence is not reached from the south by the trail.
  EXPECT_FALSE(map.plan({0, 0}, {0, 14}));
}

}  // namespace
