/*
 * Exercises the worker's magnet from catch to credit: a loose piece in reach is re-tagged and
 * given a mover, flies to the magnet, and on arrival adds to a wallet and to a running total shown
 * in a pop-up over the worker. Tests of the flight place pieces in a PlayerScene and advance it by
 * physics steps of 0.02 s; tests of the totals, texts and payouts call the magnet's methods
 * directly. The total is shared by money and diamonds and is cleared by a timer or by a payout of
 * the other two currencies, so the order of arrivals decides what is shown.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "player/magnite_mover.h"
#include "player_scene.h"

using eng::Vec3;
using test::PlayerScene;

namespace {

// Indexed like PlayerScene::popups, so the order must stay that of PlayerScene::PopupIndex.
const char* const kPopupNames[4] = {"money", "bitcoin", "diamonds", "etcoin"};

// "money: + 3": the pop-up shown and its text; "none" when none is shown.
std::string shownPopup(const PlayerScene& s) {
  // Pop-ups shown together are joined with a comma, so one left visible by mistake fails a
  // comparison that expects a single entry.
  std::string out;
  for (size_t i = 0; i < s.popups.size(); ++i)
    if (s.popups[i].popup->activeSelf())
      out += std::string(out.empty() ? "" : ", ") + kPopupNames[i] + ": " + s.popups[i].label->text;
  return out.empty() ? "none" : out;
}

// A reference turns false once its object is destroyed, so this counts the pieces that have not
// arrived yet.
int alive(const std::vector<eng::ObjectRef>& pieces) {
  int n = 0;
  for (auto& p : pieces) n += bool(p);
  return n;
}

struct PieceAt {
  const char* tag;
  Vec3 at;
};

// Returns references, not pointers, because the pieces are destroyed on arrival while the tests
// still ask about them.
std::vector<eng::ObjectRef> addPieces(PlayerScene& s, const std::vector<PieceAt>& layout) {
  std::vector<eng::ObjectRef> out;
  for (auto& p : layout) out.push_back(s.addPiece(p.tag, p.at)->ref());
  return out;
}

// The magnet adds the mover at the catch, so its presence marks a caught piece. The piece must
// still exist when this is called.
bool caught(const eng::GameObject& piece) { return piece.getComponent<game::MagniteMover>() != nullptr; }

}  // namespace

TEST(Magnet, ALoneBigMoneyPieceReadsPlusSevenWithTheShortLayout) {
  PlayerScene s;
  s.play();
  s.rig->setPosition({0, 8, -10});
  auto piece = s.addPiece("Dollar_2", {0, 1.5f, 6})->ref();
  // Ends at the arrival, or after 100 steps (2 s) so that a piece that never arrives fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 100 && piece; ++i) s.steps(1);
  ASSERT_FALSE(piece);
  EXPECT_EQ(s.gc->MoneyInt, 7);
  EXPECT_EQ(s.store.getInt(game::keys::MoneyInt), 7);
  EXPECT_EQ(shownPopup(s), "money: + 7");
  const auto& money = s.popups[PlayerScene::Money];
  EXPECT_EQ(money.label->object().localPosition(), Vec3(3.27f, 1, 0.25f));  // y and z as they were
  EXPECT_EQ(money.icon->localPosition(), Vec3(3.27f, 0, -0.1f));
  // Every panel faces the camera.
  for (const auto& p : s.popups) {
    const Vec3 toCamera = glm::normalize(s.rig->position() - p.panel->position());
    EXPECT_NEAR(glm::dot(p.panel->forward(), toCamera), 1, 1e-5f);
  }
}

TEST(Magnet, ScorePanelsTurnAgainWhenTheCameraOrTheWorkerMoves) {
  PlayerScene s;
  s.play();
  auto allFaceTheCamera = [&](const char* after) {
    SCOPED_TRACE(after);
    for (const auto& p : s.popups) {
      const Vec3 toCamera = glm::normalize(s.rig->position() - p.panel->position());
      EXPECT_NEAR(glm::dot(p.panel->forward(), toCamera), 1, 1e-4f);
    }
  };
  s.rig->setPosition({0, 8, -10});
  s.steps(1);
  allFaceTheCamera("the camera moved");
  Vec3 was;
  // The camera covers a fixed share of the remaining distance per step, so its moves shrink until
  // float rounding stops them. Three equal positions in a row count as rest; any move sets the
  // count back to zero.
  int still = 0;  // steps the camera has not moved
  for (int i = 0; i < 2000 && still < 3; ++i) {
    was = s.rig->position();
    s.steps(1);
    still = s.rig->position() == was ? still + 1 : 0;
  }
  ASSERT_EQ(still, 3);
  allFaceTheCamera("the camera came to rest");
  // The camera is at rest here, so this fails if panels are turned back only when the camera
  // moves.
  s.popups[PlayerScene::Money].panel->setLocalRotation(glm::angleAxis(2.0f, Vec3(1, 0, 0)));
  s.steps(1);
  allFaceTheCamera("a panel was turned away");
  // The panels are children of the worker and turn with it, so they must be aimed anew although
  // neither the camera nor their local rotation changed.
  s.at("Player").setRotation(glm::angleAxis(1.2f, Vec3(0, 1, 0)));
  s.steps(1);
  allFaceTheCamera("the worker turned");
  s.at("Player").setPosition(s.at("Player").position() + Vec3(4, 0, 3));
  s.steps(1);
  allFaceTheCamera("the worker moved");
}

// The total carries over between currencies: a Dollar_2 (7) and then an Ore_2 (7) read "diamonds:
// + 14", and a Dollar (1) after them reads "money: + 15".
TEST(Magnet, ArrivalsInQuickSuccessionAddUpInOneTotal) {
  struct Case {
    const char* name;
    std::vector<PieceAt> pieces;     // at distinct distances, so that they arrive one by one
    std::vector<std::string> shown;  // after each arrival
  } cases[] = {
      {"three money pieces",
       {{"Dollar", {0, 1.5f, 3}}, {"Dollar", {0, 1.5f, 8}}, {"Dollar", {0, 1.5f, 14}}},
       {"money: + 1", "money: + 2", "money: + 3"}},
      {"money, then a diamond", {{"Dollar", {0, 1.5f, 3}}, {"Ore", {0, 0.5f, 10}}}, {"money: + 1", "diamonds: + 2"}},
      {"big pieces of both",
       {{"Dollar_2", {0, 1.5f, 3}}, {"Ore_2", {0, 0.5f, 10}}, {"Dollar", {0, 1.5f, 16}}},
       {"money: + 7", "diamonds: + 14", "money: + 15"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.play();
    auto pieces = addPieces(s, c.pieces);
    std::vector<std::string> shown;
    for (int i = 0; i < 150 && alive(pieces) > 0; ++i) {
      const int before = alive(pieces);
      s.steps(1);
      // Takes one reading per step in which a piece went. Two arrivals in the same step would give
      // a single entry and a list shorter than expected.
      if (alive(pieces) < before) shown.push_back(shownPopup(s));
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(Magnet, TheTotalLastsUntilOneAndAHalfSecondsPassWithoutAnArrival) {
  PlayerScene s;
  s.play();
  // Each arrival comes a second after the last: each restarts the 1.5 s.
  s.pm->MoneyPlus(1);
  s.steps(50);
  s.pm->OrePlus(1);
  EXPECT_EQ(shownPopup(s), "diamonds: + 2");
  s.steps(50);
  s.pm->MoneyPlus(1);
  EXPECT_EQ(shownPopup(s), "money: + 3");
  // 70 steps are 1.4 s after the last arrival, so the total still stands; the 6 steps below make
  // it 1.52 s, just past the limit.
  s.steps(70);
  EXPECT_EQ(s.pm->Score, 3);
  s.steps(6);
  EXPECT_EQ(s.pm->Score, 0);
  EXPECT_FALSE(s.pm->routineRunning("ResetIE"));
  s.pm->MoneyPlus(1);
  EXPECT_EQ(shownPopup(s), "money: + 1");
  // Clearing the total leaves the wallets alone: three single money credits and one diamond
  // remain.
  EXPECT_EQ(s.gc->MoneyInt, 3);
  EXPECT_EQ(s.gc->OreInt, 1);
}

TEST(Magnet, ScoreTextAndLayoutByLength) {
  // Positions that no layout in the table uses, so finding them again proves that the text's
  // length left the layout untouched.
  constexpr float kKeptLabel = 9.5f, kKeptIcon = 9.75f;
  struct Case {
    int32_t score;
    const char* text;
    float label, icon;
  } cases[] = {
      {7, "+ 7", 3.27f, 3.27f},
      {12, "+ 12", 2.2f, 4.05f},
      {999, "+ 999", 2.1f, 5},
      {1000, "+ 1.0K", 2, 5.2f},
      {1050, "+ 1.1K", 2, 5.2f},  // the one-decimal rule, not the float's nearest tenth
      {12345, "+ 12.3K", 2, 6},
      {123456, "+ 123.5K", kKeptLabel, kKeptIcon},    // eight characters: layout kept
      {1234567, "+ 1234.6K", kKeptLabel, kKeptIcon},  // no millions in score labels
  };
  PlayerScene s;
  s.build();
  s.steps(1);
  auto& label = *s.popups[PlayerScene::Money].label;
  eng::GameObject& icon = *s.popups[PlayerScene::Money].icon;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // Both positions are reset for each case, or a kept layout would show the numbers of the case
    // before it.
    label.object().setLocalPosition({kKeptLabel, 1, 0.25f});
    icon.setLocalPosition({kKeptIcon, 0, -0.1f});
    s.pm->Score = c.score;
    s.pm->ScoreToString(label);
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.object().localPosition(), Vec3(c.label, 1, 0.25f));
    EXPECT_EQ(icon.localPosition(), Vec3(c.icon, 0, -0.1f));
  }
}

TEST(Magnet, PayoutsShowTheirOwnAmountAndClearTheRunningTotal) {
  struct Case {
    void (game::PlayerMagnite::*payout)(int32_t);
    int popup;
    int32_t game::GameController::*wallet;
  } cases[] = {
      {&game::PlayerMagnite::BitcoinPlus, PlayerScene::Bitcoin, &game::GameController::BitcoinInt},
      {&game::PlayerMagnite::EfirPlus, PlayerScene::Efir, &game::GameController::EfirInt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kPopupNames[c.popup]);
    PlayerScene s;
    s.play();
    // Leaves a total of 12 and a running reset timer behind. The payout must show 50, not 62, and
    // the next money piece must start again from 1.
    s.pm->MoneyPlus(12);
    (s.pm->*c.payout)(50);
    EXPECT_EQ(shownPopup(s), std::string(kPopupNames[c.popup]) + ": + 50");
    // "+ 50" has four characters, so it gets the same label offset as "+ 12".
    EXPECT_EQ(s.popups[size_t(c.popup)].label->object().localPosition().x, 2.2f);
    EXPECT_EQ(s.gc->*c.wallet, 50);
    EXPECT_EQ(s.pm->Score, 0);
    EXPECT_TRUE(s.pm->routineRunning("ResetIE"));  // left running
    s.pm->MoneyPlus(1);
    EXPECT_EQ(shownPopup(s), "money: + 1");
  }
}

// A level of 0 gives a radius of 29, which misses the piece 35 units out; a level of 10 gives 39
// and catches it.
TEST(Magnet, ReachIsTwentyNineUnitsPlusTheLevel) {
  struct Case {
    float level;
    float radius;
    bool catchesAt35;
  } cases[] = {{0, 29, false}, {10, 39, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PlayerScene s;
    s.play();
    s.pm->Magnet_Level_Void(c.level);
    EXPECT_EQ(s.pm->Magnet_Lvl, c.level);
    EXPECT_EQ(s.magnet->getComponent<eng::CapsuleCollider>()->radius(), c.radius);
    auto* piece = s.addPiece("Dollar", {35, 1.5f, 0});
    // Enough for the catch but far too few for a piece 35 units away to arrive, so the plain
    // pointer stays valid for the checks below.
    s.steps(2);
    EXPECT_EQ(caught(*piece), c.catchesAt35);
    EXPECT_EQ(piece->tag(), c.catchesAt35 ? "Dollar_D" : "Dollar");
  }
}

TEST(Magnet, APieceWithItsColliderOffIsNotCaught) {
  PlayerScene s;
  s.play();
  auto* piece = s.addPiece("Dollar", {0, 1.5f, 5}, false);
  s.steps(10);
  EXPECT_FALSE(caught(*piece));
  EXPECT_EQ(piece->tag(), "Dollar");
  EXPECT_EQ(piece->position(), Vec3(0, 1.5f, 5));
  // Switching the collider on while the piece already lies in reach must be enough: it does not
  // have to enter from outside.
  piece->getComponent<eng::BoxCollider>()->setEnabled(true);
  s.steps(1);
  EXPECT_TRUE(caught(*piece));
  EXPECT_EQ(piece->tag(), "Dollar_D");
}

// The wait needs both a diamond tag and a height of at least 1: Ore_2 waits at 1 but not at 0.99,
// and Dollar flies at once even from 6.
TEST(Magnet, ADiamondCaughtHighWaitsThreeQuartersOfASecond) {
  struct Case {
    const char* tag;
    float height;
    bool waits;
  } cases[] = {
      {"Ore", 6, true},        {"Ore_2", 1, true},   {"Ore", 0.5f, false},
      {"Ore_2", 0.99f, false}, {"Dollar", 6, false}, {"Dollar_2", 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.height));
    PlayerScene s;
    s.play();
    auto* piece = s.addPiece(c.tag, {0, c.height, 10});
    const Vec3 at = piece->position();
    s.steps(1);
    ASSERT_TRUE(caught(*piece));
    EXPECT_EQ(piece->tag(), std::string(c.tag) + "_D");
    const double caughtAt = s.now();
    s.steps(1);  // the mover has started
    auto* body = piece->getComponent<eng::RigidBody>();
    auto* box = piece->getComponent<eng::BoxCollider>();
    // A waiting piece keeps its physics body and collider working; one that flies at once is
    // already kinematic with its collider off. The checks after the loop expect that state of
    // both.
    EXPECT_EQ(body->isKinematic(), !c.waits);
    EXPECT_EQ(box->enabled(), c.waits);
    while (piece->position() == at && s.now() < caughtAt + 2) s.steps(1);
    const double delay = s.now() - caughtAt;
    if (c.waits) {
      EXPECT_GE(delay, 0.75);
      // The start is seen in whole steps of 0.02 s, so up to three steps of lateness are allowed,
      // plus a little for rounding.
      EXPECT_LE(delay, 0.75 + 0.061);
    } else {
      EXPECT_NEAR(delay, 0.02, 1e-9);  // the first step after the catch
    }
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(box->enabled());
  }
}

// Follows one flight from 20 units away: the first step covers 0.5, the next 0.525, then 0.55125,
// and so on. The piece must be gone in the very step that brings it within one unit.
TEST(Magnet, FlightStepsGrowByFivePercentUntilWithinOneUnit) {
  PlayerScene s;
  s.play();
  const Vec3 target = s.magnet->position();
  auto piece = s.addPiece("Dollar", target + Vec3(0, 0, 20))->ref();
  s.steps(1);  // caught
  float distance = 20;
  float step = 0.5f;
  int flights = 0;
  while (piece && flights < 100) {
    s.steps(1);
    ++flights;
    const float expectedNow = distance - step;
    // This step should have ended the flight, so there is no position left to measure; the checks
    // after the loop expect the piece gone and credited.
    if (expectedNow < 1) break;
    ASSERT_TRUE(piece) << "arrived early, at flight step " << flights;
    const float now = glm::distance(piece->position(), target);
    EXPECT_NEAR(distance - now, step, 1e-4f) << "flight step " << flights;
    EXPECT_EQ(s.gc->MoneyInt, 0);
    // Goes on from the measured distance, so that rounding errors do not add up over the flight.
    distance = now;
    step *= 1.05f;
  }
  EXPECT_FALSE(piece) << "still flying after flight step " << flights;
  EXPECT_EQ(s.gc->MoneyInt, 1);
  EXPECT_GT(flights, 20);  // 0.5 × (1.05^n − 1) / 0.05 ≥ 19
}

TEST(Magnet, EveryPieceIsCreditedOnceEvenWhenAFrameRunsSeveralSteps) {
  PlayerScene s;
  s.play();
  auto pieces = addPieces(
      s, {{"Dollar", {0, 1.5f, 4}}, {"Dollar_2", {3, 1.5f, 9}}, {"Ore", {0, 0.5f, 6}}, {"Ore_2", {-4, 5, 12}}});
  auto* rock = s.addPiece("Rock", {2, 1.5f, 5});
  auto* decoration = s.addPiece("Untagged", {-2, 1.5f, 5});
  // The magnet does not catch this tag, so the mover is attached by hand with the references it
  // needs. The piece must vanish in flight without adding to either wallet.
  auto* mover = decoration->addComponent<game::MagniteMover>();
  mover->PlayerTransform = s.magnet->ref();
  mover->PM = s.pm;
  pieces.push_back(decoration->ref());
  s.steps(1);
  EXPECT_FALSE(decoration->getComponent<eng::RigidBody>()->isKinematic());  // left alone

  for (int i = 0; i < 30 && alive(pieces) > 0; ++i) s.loop->runFrameSeconds(0.1);  // five steps a frame
  EXPECT_EQ(alive(pieces), 0);
  // Each wallet gets 1 + 7. A piece credited again by a later step of the same frame would push a
  // sum above 8, as would any credit for the decoration.
  EXPECT_EQ(s.gc->MoneyInt, 8);
  EXPECT_EQ(s.gc->OreInt, 8);
  EXPECT_EQ(rock->tag(), "Rock");
  EXPECT_FALSE(caught(*rock));
}

// Sums beyond the range stop at the nearer limit: kMax - 3 plus 7 stays at kMax, and kMin + 2
// minus 7 stays at kMin. kMax - 7 plus 7 lands exactly on the limit, and 5 minus 7 passes through
// zero unchanged.
TEST(Magnet, TheRunningTotalHoldsAtTheIntegerLimitsInsteadOfOverflowing) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t before, plus, after;
  } cases[] = {
      {kMax - 3, 7, kMax},
      {kMax, kMax, kMax},
      {kMax - 7, 7, kMax},
      {kMin + 2, -7, kMin},
      {5, -7, -2},
  };
  PlayerScene s;
  s.play();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.plus));
    s.pm->Score = c.before;
    s.pm->OrePlus(c.plus);
    EXPECT_EQ(s.pm->Score, c.after);
  }
  // The total stops at 2147483647. Divided by 1000 that is 2147483.647, which seven digits turn
  // into 2147484, hence the ".0" in the text.
  s.pm->Score = kMax - 1;
  s.pm->MoneyPlus(1000);
  // The float quotient rounded to seven digits first, as every score text is.
  EXPECT_EQ(s.popups[PlayerScene::Money].label->text, "+ 2147484.0K");
}
