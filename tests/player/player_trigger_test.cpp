/*
 * Exercises the worker's hit-box and tools: a tree or stone that touches the box takes a slot in a
 * ten-slot list, picks the axe or pickaxe and turns on the chopping flag, and a swing (RubkaVoid)
 * then hits the listed nodes. Contacts are noticed in a physics step, so tests place or move a
 * node and step once before they look. Most call RubkaVoid themselves; the last lets an animation
 * event do it and follows the pieces into the wallets. Nearly all start with play(), because the
 * big axe and its large hit-box apply once loading has ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "player_scene.h"

using eng::Vec3;
using test::Node;
using test::PlayerScene;

namespace {

// Positions in the controller's AxeBox of the models shown for the axe and the pickaxe after
// loading. Before loading ends, model 0 is shown instead.
constexpr int kAxeModel = 3;
constexpr int kPickaxeModel = 7;

// Spots inside the big hit-box (16 x 8 x 10 around z = 4.5 in front of the worker), and
// one far outside it.
Vec3 spot(int i) { return {-6 + 1.2f * float(i), 0, 5}; }
// Moving a node here makes it leave the hit-box at the next physics step.
const Vec3 kAway{200, 0, 0};

game::TreeSC& nodeOf(eng::GameObject* o) { return *o->getComponent<game::TreeSC>(); }

// The tool models shown, by index.
std::vector<int> shownModels(const PlayerScene& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.gc->AxeBox.size(); ++i)
    if (s.gc->AxeBox[i]->activeSelf()) out.push_back(int(i));
  return out;
}

// The node objects in the hit list, slot by slot (null for an empty slot).
std::vector<eng::GameObject*> listed(const PlayerScene& s) {
  // Empty slots are kept as null, so that tests can check which slot a node has and not just that
  // it is listed.
  std::vector<eng::GameObject*> out;
  for (auto& slot : s.pt->TreeSc_Box) out.push_back(slot ? &slot->object() : nullptr);
  return out;
}

int childrenNamed(const eng::GameObject* o, const std::string& name) {
  int n = 0;
  for (auto* c : o->children()) n += c->name() == name;
  return n;
}

// Arrives in the hit-box at the next physics step.
eng::GameObject* touch(PlayerScene& s, Node kind, int spotIndex, float toughness = 25) {
  auto* node = s.addNode(kind, spot(spotIndex), toughness);
  s.steps(1);
  return node;
}

}  // namespace

TEST(Tools, LoadingAppliesTheBigAxe) {
  PlayerScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.build();
  s.steps(1);
  // Until loading ends the scene's tool state holds.
  EXPECT_EQ(s.pt->DamageKoef_Axe, 1);
  EXPECT_EQ(s.pt->DamageKoef_Kirka, 1);
  EXPECT_EQ(s.hitBox->size(), Vec3(1, 1, 1));
  EXPECT_EQ(shownModels(s), std::vector<int>{0});

  s.runLoading();
  // The flag turns true when loading is over, despite its name; runLoading() also gives up after 2
  // s, so this tells the two apart.
  ASSERT_TRUE(s.gc->Loading);
  EXPECT_EQ(s.pt->DamageKoef_Axe, 1000);
  EXPECT_EQ(s.pt->DamageKoef_Kirka, 1);  // set at the first switch to the pickaxe
  EXPECT_EQ(s.hitBox->size(), Vec3(16, 8, 10));
  EXPECT_EQ(s.hitBox->center(), Vec3(PlayerScene::kHitBoxCentre.x, PlayerScene::kHitBoxCentre.y, 4.5f));
  EXPECT_EQ(shownModels(s), std::vector<int>{kAxeModel});
}

TEST(Tools, TouchingANodeListsItPicksTheToolAndOneSwingUsesItUp) {
  struct Case {
    const char* name;
    bool pickaxeInHand;
    Node touched;
    bool switches;
  } cases[] = {
      {"stone with the axe", false, Node::Stone, true},
      {"tree with the pickaxe", true, Node::Tree, true},
      {"tree with the axe", false, Node::Tree, false},
      {"stone with the pickaxe", true, Node::Stone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerScene s;
    s.play();
    if (c.pickaxeInHand) {
      // The trigger and the controller each hold a copy of the tool in hand. Both are set before
      // SmenaTool so that they agree when the tool state is applied.
      s.pt->Kirka = s.gc->Kirka = true;
      s.gc->SmenaTool();
    }
    s.gc->AxeBox[0]->setActive(true);  // stays shown unless the tool state is applied again
    auto* node = touch(s, c.touched, 0);

    const bool pickaxe = c.touched == Node::Stone;
    EXPECT_EQ(listed(s)[0], node);
    EXPECT_TRUE(s.animator->getBool("Rubka"));
    EXPECT_EQ(s.pt->Kirka, pickaxe);
    EXPECT_EQ(s.gc->Kirka, pickaxe);
    std::vector<int> shown{pickaxe ? kPickaxeModel : kAxeModel};
    // Without a switch the tool state is not applied again, so model 0, shown by hand above, is
    // still visible beside the right tool.
    if (!c.switches) shown.insert(shown.begin(), 0);
    EXPECT_EQ(shownModels(s), shown);
    EXPECT_EQ(s.pt->DamageKoef_Axe, 1000);
    EXPECT_EQ(s.pt->DamageKoef_Kirka, pickaxe || c.pickaxeInHand ? 1000 : 1);  // kept once set

    s.pt->RubkaVoid();
    // With a factor of 1000 a single swing brings down all 25 pieces of a node.
    EXPECT_EQ(nodeOf(node).ProgressCount, 25);
    s.steps(1);  // the used-up node parks its contact volume and leaves
    EXPECT_EQ(listed(s)[0], nullptr);
    EXPECT_FALSE(s.animator->getBool("Rubka"));
  }
}

TEST(Tools, AnEleventhNodeIsNotListedButStillSetsRubkaAndSwitchesTheTool) {
  PlayerScene s;
  s.play();
  std::vector<eng::GameObject*> trees;
  for (int i = 0; i < game::PlayerTrigger::kSlots; ++i) trees.push_back(touch(s, Node::Tree, i));
  EXPECT_EQ(listed(s), trees);

  // Cleared by hand because the ten trees have already set it; true afterwards can then only come
  // from the stone.
  s.animator->setBool("Rubka", false);
  // Spot 10 is at x = -6 + 1.2 × 10 = 6, still inside the big hit-box, so the stone is left out
  // for want of a slot and not for distance.
  auto* stone = touch(s, Node::Stone, game::PlayerTrigger::kSlots);
  EXPECT_EQ(listed(s), trees);
  EXPECT_TRUE(s.animator->getBool("Rubka"));
  EXPECT_TRUE(s.pt->Kirka);
  EXPECT_EQ(shownModels(s), std::vector<int>{kPickaxeModel});

  // The pickaxe is in hand now, yet the listed trees still take full damage: a node's kind decides
  // the force, not the tool shown.
  s.pt->RubkaVoid();
  for (auto* tree : trees) EXPECT_EQ(nodeOf(tree).ProgressCount, 25);
  EXPECT_EQ(nodeOf(stone).ProgressCount, 0);
  EXPECT_EQ(s.haptics.pulses().size(), size_t(game::PlayerTrigger::kSlots));
}

// Slots do not move up when a node leaves: the others keep their places, and the next arrival
// fills the gap. Chopping goes on while at least one slot is taken.
TEST(Tools, AnExitEmptiesItsOwnSlotAndOnlyTheLastStopsTheChopping) {
  PlayerScene s;
  s.play();
  auto* a = touch(s, Node::Tree, 0);
  auto* b = touch(s, Node::Stone, 1);
  using List = std::vector<eng::GameObject*>;
  const List none(game::PlayerTrigger::kSlots - 2, nullptr);
  auto with = [&](eng::GameObject* first, eng::GameObject* second) {
    List l{first, second};
    l.insert(l.end(), none.begin(), none.end());
    return l;
  };
  ASSERT_EQ(listed(s), with(a, b));

  a->setPosition(kAway);
  s.steps(1);
  EXPECT_EQ(listed(s), with(nullptr, b));
  EXPECT_TRUE(s.animator->getBool("Rubka"));

  auto* c = touch(s, Node::Tree, 2);  // the first empty slot
  EXPECT_EQ(listed(s), with(c, b));

  b->setPosition(kAway);
  s.steps(1);
  EXPECT_EQ(listed(s), with(c, nullptr));
  EXPECT_TRUE(s.animator->getBool("Rubka"));

  c->setPosition(kAway);
  s.steps(1);
  EXPECT_EQ(s.pt->listedNodes(), 0);
  EXPECT_FALSE(s.animator->getBool("Rubka"));
}

TEST(Tools, ASwingHitsEachNodeWithItsOwnForceAndPulsesOncePerNode) {
  PlayerScene s;
  s.play();
  auto* tree = touch(s, Node::Tree, 0);
  auto* stone = touch(s, Node::Stone, 1);
  // Plain factors, so that the forces decide: one piece per unit of force.
  s.pt->DamageKoefVoid_Topor(1);
  s.pt->DamageKoefVoid_Kirka(1);
  s.pt->Axe_Level_Void(2);
  s.pt->Pick_Level_Void(3);
  // Drops pulses recorded so far, so that the counts below cover just these swings.
  s.haptics.take();

  s.pt->RubkaVoid();
  EXPECT_EQ(nodeOf(tree).ProgressCount, 2);
  EXPECT_EQ(nodeOf(stone).ProgressCount, 3);
  EXPECT_EQ(s.haptics.pulses().size(), 2u);
  s.steps(1);
  s.pt->RubkaVoid();
  EXPECT_EQ(nodeOf(tree).ProgressCount, 4);
  EXPECT_EQ(nodeOf(stone).ProgressCount, 6);
  // Reading pulses() above did not clear the record, so both swings are in it: two nodes hit twice
  // make four.
  auto pulses = s.haptics.take();
  ASSERT_EQ(pulses.size(), 4u);
  for (auto& p : pulses) EXPECT_EQ(p.kind, eng::HapticKind::Selection);
}

// The first slot hit uses up the due reward within the same swing, so the second tree gets none.
// The second swing comes before any step, while both nodes are still listed, and must not drop
// another.
TEST(Tools, ADueRewardDropsOnceFromTheNodeInTheLowerSlot) {
  PlayerScene s;
  s.play();
  auto* first = touch(s, Node::Tree, 0);
  auto* second = touch(s, Node::Tree, 1);
  s.pt->RewardSpawnBool = true;
  s.gc->Kirka = true;  // a stale copy: the drop copies the tool in hand

  s.pt->RubkaVoid();
  s.pt->RubkaVoid();
  EXPECT_FALSE(s.pt->RewardSpawnBool);
  EXPECT_FALSE(s.gc->Kirka);
  EXPECT_EQ(childrenNamed(first, "RewardSpawner(Clone)"), 1);
  EXPECT_EQ(childrenNamed(second, "RewardSpawner(Clone)"), 0);
  int pickups = 0;
  // Searches the whole scene, since the pickup need not be a child of the node. The template is
  // named plain "MoneyBox" and is not counted.
  s.scene->forEachObject([&](eng::GameObject& o) { pickups += o.name() == "MoneyBox(Clone)"; });
  EXPECT_EQ(pickups, 1);
}

TEST(Tools, AHitListLoadedShorterStillHasTenSlots) {
  PlayerScene s;
  s.store.setInt(game::keys::ConsentAccept, 1);
  s.build();
  std::string error;
  const auto* field = test::gameRegistry().of<game::PlayerTrigger>()->field("TreeSc_Box");
  // Replaces the list with two empty references before loading runs, as a scene with a shorter
  // list would. Ten trees must still find a slot each.
  ASSERT_TRUE(field->set(*s.pt, eng::FieldValue(eng::FieldArray(2, eng::FieldValue(eng::ComponentRef()))), error))
      << error;
  s.runLoading();
  for (int i = 0; i < game::PlayerTrigger::kSlots; ++i) touch(s, Node::Tree, i);
  EXPECT_EQ(s.pt->TreeSc_Box.size(), size_t(game::PlayerTrigger::kSlots));
  EXPECT_EQ(s.pt->listedNodes(), game::PlayerTrigger::kSlots);
}

// The whole road: the chopping animation swings while a node is listed, the node falls
// at the first swing and leaves, the swings stop, and the magnet credits every piece.
TEST(Tools, ChoppingByTheAnimationCreditsEveryPieceOnce) {
  struct Case {
    Node kind;
    const char* wallet;
  } cases[] = {{Node::Tree, "money"}, {Node::Stone, "diamonds"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wallet);
    PlayerScene s;
    s.play();
    auto chop = std::make_shared<eng::AnimatorController>();
    eng::AnimationClip swing;
    swing.name = "Chop";
    swing.length = 0.4f;
    swing.loop = true;
    // The event fires 0.2 s into each 0.4 s loop. The first swing uses up the node, which leaves
    // before the next event is due at 0.6 s, so a single pulse is expected.
    swing.events.push_back({0.2f, "RubkaVoid", {}});
    chop->states.push_back({"Chop", {{"Rubka", true}}, swing});
    s.animator->setController(chop);

    auto* node = touch(s, c.kind, 0);
    // Five seconds leave time for the swing, the 0.75 s wait of diamonds caught high and the
    // flight of all the pieces.
    s.steps(5 * 50);
    EXPECT_EQ(nodeOf(node).ProgressCount, 25);
    EXPECT_FALSE(s.animator->getBool("Rubka"));
    EXPECT_EQ(s.haptics.pulses().size(), 1u);  // one swing reached a node
    // Every fifth of the 25 pieces is a big one worth 7: 20 small and 5 big ones make 55.
    const int32_t expected = 20 * 1 + 5 * 7;
    EXPECT_EQ(c.kind == Node::Tree ? s.gc->MoneyInt : s.gc->OreInt, expected);
    EXPECT_EQ(c.kind == Node::Tree ? s.gc->OreInt : s.gc->MoneyInt, 0);
    // Covers the plain tags and the "_D" forms given at the catch, so a piece never caught and one
    // stuck in flight both fail here.
    for (const char* tag : {"Dollar", "Dollar_2", "Ore", "Ore_2", "Dollar_D", "Dollar_2_D", "Ore_D", "Ore_2_D"})
      EXPECT_EQ(s.scene->findAllWithTag(tag, true).size(), 0u) << tag;
  }
}
