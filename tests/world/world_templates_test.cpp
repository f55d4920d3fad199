/*
 * Loads the shipped main scene and checks its trees and stones against what the node, spawner and
 * pickup code relies on. The fixture adds a floor and steps once, then nodes() hands each test the
 * placed trees or the placed stones. One test reads the layout of the unhit nodes, one uses up a
 * node with a single hit and follows it to its replacement, and one throws a reward box and checks
 * where it comes to rest. The waits in the last two are chosen against the fall, respawn and life
 * times in the game code.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/content/scene_loader.h"
#include "world_fixture.h"

namespace game::test {
namespace {

using eng::GameObject;
using eng::Vec3;

// The world's node and pickup templates as the main scene ships them, on a solid ground,
// with the worker (and its magnet) out of the way.
class WorldTemplatesTest : public WorldFixture {
 protected:
  WorldTemplatesTest() {
    const eng::SceneLoadResult r =
        eng::loadSceneFile(scene_, std::string(GAME_SOURCE_DIR) + "/assets/scenes/main.json");
    EXPECT_TRUE(r) << formatErrors(r.error());
    if (GameObject* player = scene_.findByPath("Player")) player->setActive(false);
    physics().setGravity(r->settings.gravity);
    GameObject* ground = scene_.createObject("Ground");
    // Half the height of 1 below zero, so the top face lies at y 0.
    ground->setPosition(Vec3(0, -0.5f, 0));
    ground->addComponent<eng::BoxCollider>()->setSize(Vec3(200, 1, 200));
    step();
  }

  // Each spot under ResourceNodes must hold its node as child 0, with a TreeSC on it.
  std::vector<TreeSC*> nodes(bool ore) {
    std::vector<TreeSC*> out;
    for (GameObject* spot : scene_.findByPath("ResourceNodes")->children())
      if (auto* node = spot->child(0)->getComponent<TreeSC>(); node->Ore == ore) out.push_back(node);
    return out;
  }
};

TEST_F(WorldTemplatesTest, PlacedNodesHaveTheLayoutTheNodeNeeds) {
  for (bool ore : {false, true}) {
    SCOPED_TRACE(ore ? "stones" : "trees");
    ASSERT_FALSE(nodes(ore).empty());
    for (TreeSC* node : nodes(ore)) {
      GameObject& root = node->object();
      // TreeSC finds its parts by child index: 2 meshes, 25 foliage pieces, the volume and the
      // spawner make 29, and a tree has one more.
      ASSERT_EQ(root.childCount(), ore ? 29u : 30u);
      EXPECT_EQ(node->TreePrefab->name(), ore ? "Stone" : "Tree");
      EXPECT_EQ(node->TreePrefab->parent()->name(), "WorldTemplates");
      EXPECT_NE(node->PSprefab->getComponent<eng::ParticleEffect>(), nullptr);
      EXPECT_EQ(root.child(27)->tag(), ore ? "Stone" : "Tree");
      EXPECT_TRUE(node->TreeCol->isTrigger());
      ASSERT_TRUE(node->C_Col);
      EXPECT_FALSE(node->C_Col->isTrigger());
      ASSERT_TRUE(node->MainAnimator);
      // Before the first hit mesh 1 stands for the whole node; RubkaVoid swaps in mesh 2 and the
      // foliage.
      EXPECT_TRUE(root.child(0)->activeSelf());
      EXPECT_FALSE(root.child(1)->activeSelf());
      EXPECT_FALSE(root.child(28)->activeSelf());
      auto* spawner = root.child(28)->getComponent<RewordSpawnSC>();
      ASSERT_NE(spawner, nullptr);
      ASSERT_EQ(spawner->RewordObjectBox.size(), 3u);
      EXPECT_EQ(spawner->RewordObjectBox[2]->name(), ore ? "AlmazPredl_Object" : "MoneyPredl_Object");
      EXPECT_EQ(spawner->RewordObjectBox[2]->tag(), "AdsTrigger");

      std::map<std::string, int> tags;
      for (int k = 0; k < TreeSC::kPieces; ++k) {
        GameObject* foliage = root.child(2 + size_t(k));
        EXPECT_FALSE(foliage->activeSelf());
        ASSERT_TRUE(node->Dollars[size_t(k)]);
        GameObject& drop = node->Dollars[size_t(k)]->object();
        ++tags[drop.tag()];
        EXPECT_TRUE(node->Dollars[size_t(k)]->isKinematic()) << "hangs until released";
        EXPECT_FALSE(drop.getComponent<eng::BoxCollider>()->enabled()) << "not catchable while hanging";
        // At or below that height the first fallMoney step would end the fall at once.
        if (!ore) {
          EXPECT_GT(drop.position().y, DollarPhysicSC::kMoneyLandHeight) << "a money piece flies first";
        }
      }
      // 20 + 5 fills the 25 slots; by the values in kPieceKinds a whole node is worth 20 x 1 + 5 x
      // 7 = 55.
      const std::map<std::string, int> mix = ore ? std::map<std::string, int>{{"Ore", 20}, {"Ore_2", 5}}
                                                 : std::map<std::string, int>{{"Dollar", 20}, {"Dollar_2", 5}};
      EXPECT_EQ(tags, mix);
    }
  }
}

TEST_F(WorldTemplatesTest, ANodeHitByTheGoldToolThrowsCatchablePiecesAndComesBack) {
  for (bool ore : {false, true}) {
    SCOPED_TRACE(ore ? "stone" : "tree");
    TreeSC& node = *nodes(ore).front();
    GameObject* spot = node.object().parent();
    const eng::ObjectRef old = node.objectRef();
    // Released pieces are detached from the node, and these pointers are last read at 3 s, before
    // the node is replaced.
    std::vector<DollarPhysicSC*> falls;
    for (auto& f : node.DollarsSC) falls.push_back(f.get());
    // Both factors equal kWholeNodeDamage, so the same call uses up a tree or a stone whatever the
    // force.
    node.RubkaVoid(1, 1000, 1, 1000);
    EXPECT_TRUE(node.MainAnimator->enabled());
    runSeconds(1);
    EXPECT_FALSE(node.MainAnimator->enabled()) << "the hit animation's end event";
    runSeconds(2);
    for (DollarPhysicSC* f : falls) {
      EXPECT_TRUE(f->DollarsCol->enabled()) << f->object().tag() << " catchable";
      EXPECT_FALSE(f->enabled()) << "done falling";
    }
    // 1 + 2 + 7.1 = 10.1 s since the hit, just past the 10 s respawn wait.
    runSeconds(7.1);
    EXPECT_FALSE(old);
    ASSERT_EQ(spot->childCount(), 1u);
    EXPECT_EQ(spot->child(0)->name(), ore ? "Stone(Clone)" : "Tree(Clone)");
    EXPECT_EQ(spot->child(0)->getComponent<TreeSC>()->TreePrefab->parent()->name(), "WorldTemplates");
  }
  for (const eng::LogEntry& e : capture_.entries()) EXPECT_LT(e.level, eng::LogLevel::Warning) << e.message;
}

TEST_F(WorldTemplatesTest, RewardBoxLandsClearOfTheNodeAndCanBeTouched) {
  for (bool ore : {false, true}) {
    SCOPED_TRACE(ore ? "stone" : "tree");
    TreeSC& node = *nodes(ore).front();
    node.RewordSpawn(2);
    GameObject* box = scene_.find(ore ? "AlmazPredl_Object(Clone)" : "MoneyPredl_Object(Clone)");
    ASSERT_NE(box, nullptr);
    // Long enough to land, and well inside the pickup's 20 s life.
    runSeconds(3);
    EXPECT_TRUE(box->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(box->getComponent<eng::RigidBody>()->isKinematic());
    const Vec3 offset = box->position() - node.object().position();
    EXPECT_GT(glm::length(Vec3(offset.x, 0, offset.z)), node.C_Col->radius() + 1.5f) << "outside the obstacle";
    // The height is tested once per physics step, so the box may freeze somewhat below 0.25.
    EXPECT_LE(box->position().y, 0.25f);
    EXPECT_GT(box->position().y, -1.0f);
  }
}

}  // namespace
}  // namespace game::test
