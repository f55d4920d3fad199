#include <gtest/gtest.h>

#include "content_test_types.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"

using namespace eng;
using test::Everything;
using test::Node;
using test::Probe;

namespace {

struct Loaded {
  Scene scene{test::registry()};
  SceneLoadResult result = loadSceneFile(scene, test::fixture("tree_templates.json"));
};

// The tree's own layout, whichever instance: 30 children, parts by index, inner references inside.
void expectTreeLayout(GameObject* tree) {
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->childCount(), 30u);
  EXPECT_EQ(tree->child(0)->name(), "Optim_Mesh_1");
  for (size_t k = 0; k < 25; ++k) {
    GameObject* piece = tree->child(k + 2);
    EXPECT_EQ(piece->name(), "Listva_" + std::to_string(k));
    EXPECT_FALSE(piece->activeSelf());
    ASSERT_EQ(piece->childCount(), 1u);
    // The nested template's own reference points at its own instance.
    auto* inner = piece->child(0)->getComponent<Everything>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Target.get(), piece);
  }
  auto* node = tree->getComponent<Node>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Contact.get(), tree->child(27));
  EXPECT_EQ(node->Spawner.get(), tree->child(28)->getComponent<Probe>());
}

}  // namespace

TEST(Templates, InstancesAreWholeCopiesWithTheirOwnInnerReferences) {
  Loaded l;
  ASSERT_TRUE(l.result) << formatErrors(l.result.error());
  // Player, holder + template copy, two trees, the grove with two trees: 1 + 1 + 5 * 56 + 1 objects.
  EXPECT_EQ(l.result->counts.templates, 3u);
  EXPECT_EQ(l.result->counts.objects, 1u + 1u + 5u * 56u + 1u);

  GameObject* player = l.scene.find("Player");
  GameObject* t1 = l.scene.find("Tree (1)");
  GameObject* t2 = l.scene.find("Tree (2)");
  expectTreeLayout(t1);
  expectTreeLayout(t2);
  EXPECT_NE(t1->child(27), t2->child(27));
  // Outward references: the player in the file, and the template copy kept in the holder.
  GameObject* kept = l.scene.findByPath("Templates/Tree");
  ASSERT_NE(kept, nullptr);
  for (GameObject* t : {t1, t2, kept}) {
    EXPECT_EQ(t->getComponent<Node>()->Player.get(), player);
    EXPECT_EQ(t->getComponent<Node>()->Prefab.get(), kept);
  }
}

TEST(Templates, OverridesChangeOnlyTheirInstance) {
  Loaded l;
  ASSERT_TRUE(l.result) << formatErrors(l.result.error());
  GameObject* t1 = l.scene.find("Tree (1)");
  GameObject* t2 = l.scene.find("Tree (2)");

  // The instance's own entry: name, tag, placement.
  EXPECT_EQ(t1->tag(), "TreeRoot");
  EXPECT_EQ(t2->tag(), "Stone");
  EXPECT_EQ(t1->localPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(t2->localPosition(), Vec3(20, 0, 5));
  EXPECT_NEAR(std::abs(glm::dot(t2->localRotation(), quatFromEulerDegrees({0, 45, 0}))), 1.0f, 1e-6f);
  // "": the instance root's components.
  EXPECT_EQ(t1->getComponent<Node>()->Toughness, 1.0f);
  EXPECT_EQ(t2->getComponent<Node>()->Toughness, 5.0f);
  // "27": a child's tag and placement.
  EXPECT_EQ(t1->child(27)->tag(), "Tree");
  EXPECT_EQ(t2->child(27)->tag(), "Stone");
  EXPECT_EQ(t2->child(27)->localPosition(), Vec3(0, 0, 1));
  // "2/0": into the nested Piece instance, a field of one component, the rest kept.
  GameObject* drop1 = t1->child(2)->child(0);
  GameObject* drop2 = t2->child(2)->child(0);
  EXPECT_EQ(drop1->tag(), "Dollar");
  EXPECT_EQ(drop2->tag(), "Ore_2");
  EXPECT_EQ(drop1->getComponent<MeshRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(drop2->getComponent<MeshRenderer>()->color, (Color{0.2f, 0.4f, 1, 1}));
  EXPECT_EQ(drop2->getComponent<MeshRenderer>()->mesh, "box");
  EXPECT_EQ(t2->child(3)->child(0)->tag(), "Dollar");
  // "28": a component's enabled flag and field; "29": a child's active flag.
  auto* spawner2 = t2->child(28)->getComponent<Probe>();
  EXPECT_FALSE(spawner2->enabled());
  EXPECT_EQ(spawner2->label, "stone spawner");
  EXPECT_EQ(t1->child(28)->getComponent<Probe>()->label, "spawner");
  EXPECT_FALSE(t2->child(29)->activeSelf());
  EXPECT_TRUE(t1->child(29)->activeSelf());

  // Templates inside templates, each instance with its overrides.
  GameObject* grove = l.scene.find("Grove");
  ASSERT_NE(grove, nullptr);
  EXPECT_EQ(grove->localPosition(), Vec3(0, 0, 30));
  expectTreeLayout(grove->child(0));
  expectTreeLayout(grove->child(1));
  EXPECT_EQ(grove->child(0)->getComponent<Node>()->Toughness, 1.0f);
  EXPECT_EQ(grove->child(1)->getComponent<Node>()->Toughness, 9.0f);
  EXPECT_EQ(grove->child(1)->position(), Vec3(2, 0, 30));
  // An id given to a placement inside a template names that placement in every copy.
  auto* groveLinks = grove->getComponent<Everything>();
  ASSERT_NE(groveLinks, nullptr);
  EXPECT_EQ(groveLinks->Target.get(), grove->child(0));
  ASSERT_EQ(groveLinks->Objects.size(), 2u);
  EXPECT_EQ(groveLinks->Objects[0].get(), grove->child(0)->child(27));
  EXPECT_EQ(groveLinks->Objects[1].get(), l.scene.find("Player"));
}

TEST(Templates, HolderStaysInactiveAndItsTemplatesCloneActive) {
  test::Journal j;
  test::journal() = &j;
  {
    Loaded l;
    ASSERT_TRUE(l.result) << formatErrors(l.result.error());
    GameObject* holder = l.scene.find("Templates", /*includeInactive=*/true);
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->activeSelf());
    GameObject* kept = holder->child(0);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_FALSE(kept->activeInHierarchy());
    // The placed trees woke; the one kept under the holder did not.
    EXPECT_EQ(j, (test::Journal{"Tree (1):awake", "Tree (2):awake", "Tree A:awake", "Tree B:awake"}));

    // Lookups that skip inactive objects do not see the template.
    EXPECT_EQ(l.scene.findAllWithTag("TreeRoot").size(), 3u);  // Tree (1) and the grove's two

    GameObject* copy = l.scene.clone(*kept, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(j.back(), "Tree(Clone):awake");
    auto* node = copy->getComponent<Node>();
    EXPECT_TRUE(node->isActiveAndEnabled());
    l.scene.runPendingStarts();
    EXPECT_TRUE(node->started());
    EXPECT_FALSE(kept->getComponent<Node>()->started());
    EXPECT_FALSE(holder->activeSelf());
  }
  test::journal() = nullptr;
}

TEST(Templates, CloneOfALoadedObjectPointsInsideTheCopy) {
  Loaded l;
  ASSERT_TRUE(l.result) << formatErrors(l.result.error());
  GameObject* t1 = l.scene.find("Tree (1)");
  GameObject* player = l.scene.find("Player");
  GameObject* copy = l.scene.clone(*t1, nullptr);
  ASSERT_NE(copy, t1);
  expectTreeLayout(copy);
  auto* node = copy->getComponent<Node>();
  EXPECT_EQ(node->Contact.get(), copy->child(27));
  EXPECT_NE(node->Contact.get(), t1->child(27));
  EXPECT_EQ(node->Spawner.get(), copy->child(28)->getComponent<Probe>());
  EXPECT_EQ(node->Player.get(), player);  // outside the copied tree: kept
  EXPECT_EQ(copy->child(5)->child(0)->getComponent<Everything>()->Target.get(), copy->child(5));
  // The source still points into itself.
  EXPECT_EQ(t1->getComponent<Node>()->Contact.get(), t1->child(27));
}
