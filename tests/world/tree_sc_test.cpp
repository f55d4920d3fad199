/*
 * Follows a choppable node from its first hit to its replacement: hits add progress, progress
 * frees pieces in index order, and once all 25 are out the node is parked, waits ten seconds and
 * gives way to a fresh clone under the same spot. Tests stand a node up with the fixture, strike
 * it through `hit` and read the released pieces from what the scene's root list gained. A node
 * needs one step after it is placed, since it sets itself up at start. Trees and stones read force
 * and factor from different arguments, so several tests run both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "world_fixture.h"

namespace game::test {
namespace {

using eng::GameObject;
using eng::Vec3;

class TreeScTest : public WorldFixture {
 protected:
  // One chop as the player's hit-box gives it: the pair the node must not use is poisoned
  // (a factor of 1000 there would use the node up).
  static void hit(TreeSC& node, float force, float factor) {
    if (node.Ore)
      node.RubkaVoid(100, 1000, force, factor);
    else
      node.RubkaVoid(force, factor, 100, 1000);
  }

  static std::vector<GameObject*> dropPieces(const TreeSC& node) {
    std::vector<GameObject*> out;
    // A lost body keeps its place as null, so an index here is still the piece's number.
    for (auto& body : node.Dollars) out.push_back(body ? &body->object() : nullptr);
    return out;
  }

  // The pieces a call released, in the order they left the node (released pieces and
  // their bursts join the scene roots as they go).
  template <class Fn>
  std::vector<int> releasedBy(const TreeSC& node, Fn&& call) {
    // Both snapshots must come before the call: the roots past `before` are then the ones it
    // added. Bursts are among them but match no piece, so the lookup below skips them.
    const std::vector<GameObject*> pieces = dropPieces(node);
    const size_t before = scene_.roots().size();
    call();
    std::vector<int> order;
    const auto& roots = scene_.roots();
    for (size_t r = before; r < roots.size(); ++r) {
      auto it = std::find(pieces.begin(), pieces.end(), roots[r]);
      if (it != pieces.end()) order.push_back(int(it - pieces.begin()));
    }
    return order;
  }

  static std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }

  // A used-up node keeps its contact volume, but with the box centre moved 500 units along z, far
  // from where the node stands.
  static bool parked(const TreeSC& node) { return node.TreeCol->center() == Vec3(0, 0, 500); }

  // Frames until just before `seconds` of game time have passed since `from`.
  void runUntilJustBefore(double from, double seconds) {
    while (now() + 0.02 < from + seconds - 1e-9) step();
  }
};

struct HitCase {
  const char* name;
  float toughness;  // Public_TreeLvl
  float force;
  float factor;
  std::vector<int> releasedPerHit;
  bool usedUpAtLastHit;
};

class TreeScHits : public TreeScTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TreeScHits, EachHitReleasesTheNextWholePiecesInOrder) {
  const HitCase& c = GetParam();
  for (bool ore : {false, true}) {
    SCOPED_TRACE(ore ? "stone" : "tree");
    NodeLayout layout;
    layout.ore = ore;
    layout.toughness = c.toughness;
    TreeSC& node = *standingNode(layout);
    int released = 0;
    for (size_t h = 0; h < c.releasedPerHit.size(); ++h) {
      SCOPED_TRACE("hit " + std::to_string(h + 1));
      EXPECT_FALSE(parked(node));
      const auto order = releasedBy(node, [&] { hit(node, c.force, c.factor); });
      EXPECT_EQ(order, range(released, released + c.releasedPerHit[h]));
      released += c.releasedPerHit[h];
      EXPECT_EQ(node.RBCount, float(released));
      EXPECT_LE(node.ProgressCount, 25.0f);
      const bool usedUp = c.usedUpAtLastHit && h + 1 == c.releasedPerHit.size();
      EXPECT_EQ(parked(node), usedUp);
      EXPECT_EQ(node.routineRunning("TreeSpawn"), usedUp);
      step(3);
    }
  }
}

// With a factor of 1, a hit's progress is force * 25 / toughness: toughness 5 gives 5 pieces a
// hit, and toughness 10 gives 2.5, which frees 3. Eight such hits free 24, so the ninth finds one
// piece left and ends the node. A factor of 1000 takes all 25 even at force 0, so it does not work
// through the product of the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeScHits,
    ::testing::Values(HitCase{"FiveUnitsOfForce", 5, 1, 1, {5, 5, 5, 5, 5}, true},
                      HitCase{"TwoAndAHalfPerHit", 10, 1, 1, {3, 3, 3, 3, 3, 3, 3, 3, 1}, true},
                      HitCase{"FactorThousandTakesAllAtOnce", 100, 0, 1000, {25}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeScTest, FactorThousandOnAnUntouchedNodeReleasesEverythingAndIsReplacedTenSecondsLater) {
  GameObject* nodeTemplate = makeNodeTemplate({});
  TreeSC* node = placeNode(nodeTemplate);
  step();
  GameObject* spot = node->object().parent();
  const eng::ObjectRef oldNode = node->objectRef();
  const Vec3 standing = node->object().position();
  EXPECT_TRUE(node->Optim_Mesh_1->activeSelf());
  EXPECT_FALSE(node->Optim_Mesh_2->activeSelf());

  // Raw pointers will do for the pieces, which outlive the node. The bursts die with it, so they
  // are held as refs that can still be tested afterwards.
  const std::vector<GameObject*> pieces = dropPieces(*node);
  std::vector<eng::ObjectRef> bursts;
  for (auto& fx : node->PSsys) {
    ASSERT_TRUE(fx);
    bursts.push_back(fx->objectRef());
  }
  // The order in which pieces and their bursts leave: piece 0, burst 0, piece 1, ...
  const size_t rootsBefore = scene_.roots().size();
  hit(*node, 1, 1000);
  const double usedUpAt = now();
  // 25 pieces and 25 bursts join the roots in turn, so piece k is at offset 2k and its burst at 2k
  // + 1: piece 3 at 6, its burst at 7.
  ASSERT_EQ(scene_.roots().size(), rootsBefore + 50);
  for (int k = 0; k < TreeSC::kPieces; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    EXPECT_EQ(scene_.roots()[rootsBefore + 2 * size_t(k)], pieces[size_t(k)]);
    EXPECT_EQ(scene_.roots()[rootsBefore + 2 * size_t(k) + 1], bursts[size_t(k)].get());
    EXPECT_FALSE(node->ListvaBox[size_t(k)]->activeSelf());
    EXPECT_TRUE(pieces[size_t(k)]->activeInHierarchy());
    EXPECT_FALSE(node->Dollars[size_t(k)]->isKinematic());
    EXPECT_TRUE(node->DollarsSC[size_t(k)]->enabled());
    EXPECT_EQ(bursts[size_t(k)]->localScale(), Vec3(0.75f));
    EXPECT_TRUE(node->PSsys[size_t(k)]->isPlaying());
  }
  EXPECT_FALSE(node->Optim_Mesh_1->activeSelf());
  EXPECT_FALSE(node->Optim_Mesh_2->activeSelf());
  EXPECT_TRUE(parked(*node));
  EXPECT_FALSE(node->C_Col->enabled());
  // Children 0 and 1 are the combined meshes, 2 to 26 the foliage pieces, 27 the contact volume
  // and 28 the spawner; 29 is there on trees only.
  EXPECT_FALSE(node->object().child(29)->activeSelf());

  runUntilJustBefore(usedUpAt, 10);
  ASSERT_TRUE(oldNode);
  // At 9.98 s the spot still holds just the old node; the two steps go on to 10.02 s, past the
  // change.
  EXPECT_EQ(spot->childCount(), 1u);
  step(2);
  EXPECT_FALSE(oldNode);
  for (auto& b : bursts) EXPECT_FALSE(b) << "bursts go with the old node";
  for (GameObject* p : pieces) EXPECT_TRUE(p->activeInHierarchy()) << "released pieces live on";

  ASSERT_EQ(spot->childCount(), 1u);
  GameObject* fresh = spot->child(0);
  EXPECT_EQ(fresh->name(), "Tree(Clone)");
  EXPECT_EQ(fresh->position(), standing);
  auto* tree = fresh->getComponent<TreeSC>();
  ASSERT_NE(tree, nullptr);
  // The replacement must point at the template and not at itself, or the next one would be copied
  // from a used-up node.
  EXPECT_EQ(tree->TreePrefab, nodeTemplate->ref());
  EXPECT_EQ(tree->ProgressCount, 0.0f);
  EXPECT_EQ(tree->RBCount, 0.0f);
  EXPECT_TRUE(fresh->child(0)->activeSelf());
  EXPECT_TRUE(tree->C_Col->enabled());
  EXPECT_FALSE(parked(*tree));
  EXPECT_TRUE(fresh->child(29)->activeSelf());
  for (int k = 0; k < TreeSC::kPieces; ++k) {
    ASSERT_TRUE(tree->DollarsSC[size_t(k)]);
    EXPECT_FALSE(tree->DollarsSC[size_t(k)]->enabled());
    EXPECT_EQ(&tree->DollarsSC[size_t(k)]->object(), fresh->child(2 + size_t(k))->child(0));
    EXPECT_EQ(tree->PSsys[size_t(k)]->object().parent(), fresh->child(2 + size_t(k)));
  }

  // The replacement is a node like the first: it can be used up and replaced in turn.
  hit(*tree, 1, 1000);
  runSeconds(10.1);
  ASSERT_EQ(spot->childCount(), 1u);
  EXPECT_NE(spot->child(0), fresh);
  EXPECT_EQ(spot->child(0)->getComponent<TreeSC>()->TreePrefab, nodeTemplate->ref());
}

struct BatchCase {
  float force;  // with TreeLvl 0.5
  int released;
  bool mesh2Shown;
};

TEST_F(TreeScTest, CombinedMeshTwoBreaksUpOnlyOnceProgressReachesTwelve) {
  // Pieces go by a rounded count, but mesh 2 goes by progress itself: force 23 gives 11.5, which
  // frees 12 pieces and still leaves mesh 2, while force 24 gives 12 and breaks it up.
  for (const BatchCase& c : {BatchCase{23, 12, true}, BatchCase{24, 12, false}, BatchCase{22, 11, true}}) {
    SCOPED_TRACE("force " + std::to_string(c.force));
    NodeLayout layout;
    layout.toughness = 50;  // TreeLvl 0.5: progress is half the force
    TreeSC& node = *standingNode(layout);
    EXPECT_EQ(releasedBy(node, [&] { hit(node, c.force, 1); }), range(0, c.released));
    EXPECT_FALSE(node.Optim_Mesh_1->activeSelf());
    EXPECT_EQ(node.Optim_Mesh_2->activeSelf(), c.mesh2Shown);
    for (int k = 0; k < TreeSC::kPieces; ++k) {
      const bool released = k < c.released;
      // While mesh 2 is shown it stands in for pieces 12 to 24, which stay hidden. At force 22,
      // pieces 0 to 10 are gone, 11 shows by itself, and the mesh covers the rest.
      const bool shown = !released && (k < 12 || !c.mesh2Shown);
      EXPECT_EQ(node.ListvaBox[size_t(k)]->activeSelf(), shown) << "piece " << k;
    }
  }

  // From 11.5 a small hit crosses 12: mesh 2 goes, pieces 12 to 24 show, piece 12 is released.
  NodeLayout layout;
  layout.toughness = 50;
  TreeSC& node = *standingNode(layout);
  hit(node, 23, 1);
  EXPECT_EQ(releasedBy(node, [&] { hit(node, 1, 1); }), range(12, 13));
  EXPECT_FALSE(node.Optim_Mesh_2->activeSelf());
  EXPECT_FALSE(node.ListvaBox[12]->activeSelf());
  for (int k = 13; k < TreeSC::kPieces; ++k) EXPECT_TRUE(node.ListvaBox[size_t(k)]->activeSelf()) << k;
}

TEST_F(TreeScTest, FactorThousandAfterPartialHitsReleasesOnlyWhatRemains) {
  NodeLayout layout;
  layout.toughness = 10;
  TreeSC& node = *standingNode(layout);
  hit(node, 1, 1);
  hit(node, 1, 1);
  // Two hits of 2.5 progress freed 3 pieces each, so 6 to 24 are left, 19 of them.
  EXPECT_EQ(releasedBy(node, [&] { hit(node, 1, 1000); }), range(6, 25));
  EXPECT_TRUE(parked(node));
}

TEST_F(TreeScTest, ForceZeroSwapsTheMeshesButNeverUsesTheNodeUp) {
  TreeSC& node = *standingNode();
  for (int h = 0; h < 4; ++h) {
    EXPECT_TRUE(releasedBy(node, [&] { hit(node, 0, 1); }).empty());
    step(20);
  }
  // Even without progress, hits trade mesh 1 for mesh 2 and the single pieces 0 to 11, so the node
  // looks touched while its count stays at 0.
  EXPECT_FALSE(node.Optim_Mesh_1->activeSelf());
  EXPECT_TRUE(node.Optim_Mesh_2->activeSelf());
  for (int k = 0; k < TreeSC::kPieces; ++k) EXPECT_EQ(node.ListvaBox[size_t(k)]->activeSelf(), k < 12) << k;
  EXPECT_EQ(node.ProgressCount, 0.0f);
  EXPECT_TRUE(node.C_Col->enabled());
  EXPECT_FALSE(node.routineRunning("TreeSpawn"));
}

TEST_F(TreeScTest, UsedUpStoneOnlyLosesItsCapsuleWhileATreeAlsoHidesChild29) {
  for (bool ore : {false, true}) {
    SCOPED_TRACE(ore ? "stone" : "tree");
    NodeLayout layout;
    layout.ore = ore;
    TreeSC& node = *standingNode(layout);
    GameObject& root = node.object();
    ASSERT_EQ(root.childCount(), ore ? 29u : 30u);
    hit(node, 1, 1000);
    EXPECT_FALSE(node.C_Col->enabled());
    EXPECT_TRUE(parked(node));
    EXPECT_TRUE(root.child(27)->activeSelf());
    EXPECT_FALSE(root.child(28)->activeSelf());
    EXPECT_EQ(root.childCount(), ore ? 29u : 30u);
    if (!ore) {
      EXPECT_FALSE(root.child(29)->activeSelf());
    }
  }
}

TEST_F(TreeScTest, BadToughnessOrForceNeverTurnsProgressBack) {
  struct Case {
    float toughness, force;
    int released;  // after a first hit of force 2 and then the case's hit
  };
  // Force 2 at toughness 5 frees 10 pieces, and the -3 must not take any back. Toughness 0 lets
  // the first hit free all 25, and a negative one frees none. The log capture is shared by the
  // cases, so the positive toughness has to run first, before the message can have been logged.
  for (const Case& c : {Case{5, -3, 10}, Case{0, 0, 25}, Case{-5, 1, 0}}) {
    SCOPED_TRACE("toughness " + std::to_string(c.toughness) + ", force " + std::to_string(c.force));
    NodeLayout layout;
    layout.toughness = c.toughness;
    TreeSC& node = *standingNode(layout);
    hit(node, 2, 1);
    const int before = int(node.RBCount);
    const int freed = int(releasedBy(node, [&] { hit(node, c.force, 1); }).size());
    EXPECT_EQ(before + freed, c.released);
    EXPECT_EQ(node.RBCount, float(c.released));
    EXPECT_EQ(capture_.contains("Public_TreeLvl must be positive"), c.toughness <= 0);
  }
}

TEST_F(TreeScTest, HitsOnAUsedUpNodeStillMakeOnlyOneReplacement) {
  TreeSC& node = *standingNode();
  GameObject* spot = node.object().parent();
  hit(node, 1, 1000);
  step();
  hit(node, 1, 1000);  // a swing that comes before the hit-box has seen the node leave
  // The count stays at 25, and no second replacement may be under way, or the spot would end up
  // with two nodes.
  EXPECT_EQ(node.RBCount, 25.0f);
  runSeconds(10.1);
  EXPECT_EQ(spot->childCount(), 1u);
}

TEST_F(TreeScTest, HitAnimationPlaysFromEachHitUntilItsEndEvent) {
  NodeLayout layout;
  layout.toughness = 25;
  TreeSC& node = *standingNode(layout);
  eng::Animator& animator = *node.MainAnimator;
  EXPECT_FALSE(animator.isAnimating());
  for (int h = 0; h < 2; ++h) {
    SCOPED_TRACE("hit " + std::to_string(h + 1));
    hit(node, 1, 1);
    EXPECT_TRUE(animator.enabled());
    EXPECT_TRUE(animator.getBool("SpawnBool"));
    // 0.1 s into the clip is the key where the squash is deepest, so the scale is sure to differ
    // from 1.
    step(5);
    EXPECT_TRUE(animator.isAnimating());
    EXPECT_NE(node.object().localScale(), Vec3(1));
    step(15);  // past the 0.3 s clip
    EXPECT_FALSE(animator.enabled()) << "EndAnim switches it off";
    // As the flag stays true, the second hit has to bring the animation back by enabling the
    // animator again.
    EXPECT_TRUE(animator.getBool("SpawnBool")) << "the flag is never cleared";
    EXPECT_EQ(node.object().localScale(), Vec3(1));
  }
}

TEST_F(TreeScTest, RewardDropClonesTheSpawnerUnderTheNodeAndThrowsTheAskedKind) {
  TreeSC& node = *standingNode();
  GameObject& root = node.object();
  node.RewordSpawn(2);
  // A tree has 30 children, so the spawner's clone becomes the 31st, at index 30. The template at
  // 28 is inactive, but the clone has to be active.
  ASSERT_EQ(root.childCount(), 31u);
  GameObject* spawner = root.child(30);
  EXPECT_EQ(spawner->name(), "Spawner(Clone)");
  EXPECT_TRUE(spawner->activeInHierarchy());
  EXPECT_FALSE(root.child(28)->activeSelf()) << "the template stays as it is";
  GameObject* pickup = scene_.find("GiftBox(Clone)");
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->parent(), nullptr);
  EXPECT_EQ(scene_.find("MoneyBox(Clone)"), nullptr);
  EXPECT_EQ(scene_.find("OreBox(Clone)"), nullptr);
  const eng::ObjectRef pickupRef = pickup->ref();
  const eng::ObjectRef spawnerRef = spawner->ref();

  // The spawner clone goes with the node; the pickup it threw does not.
  hit(node, 1, 1000);
  runSeconds(10.1);
  EXPECT_FALSE(spawnerRef);
  EXPECT_TRUE(pickupRef);
}

TEST_F(TreeScTest, NodeWithoutEnoughChildrenLogsAndSurvivesHits) {
  GameObject* spot = scene_.createObject("Spot");
  GameObject* root = scene_.createObject("Broken", spot);
  // The node gets one child and no TreePrefab. Its children are looked up at start, inside step(),
  // where the place of the first foliage piece, index 2, is empty.
  auto* node = root->addComponent<TreeSC>();
  scene_.createObject("Optim_Mesh_1", root);
  step();
  EXPECT_TRUE(capture_.contains("foliage piece 0"));
  hit(*node, 1, 1000);
  node->RewordSpawn(2);
  runSeconds(10.1);
  EXPECT_EQ(spot->childCount(), 0u) << "no template: the used-up node goes without a replacement";
}

}  // namespace
}  // namespace game::test
