/*
 * Clones small object trees with Scene::clone and compares the copy with its source. The first
 * test covers hierarchy, field values and references, the second how the active state of a copy
 * depends on its new place, and the last how a registry fills in the type a reference field points
 * to. The source is set up completely before the clone, so a value missing on the copy was left
 * behind by the clone itself.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "test_types.h"

using namespace eng;
using test::Linker;
using test::Recorder;

TEST(Clone, CopiesTreeAndFieldsAndRemapsInnerReferences) {
  Scene scene(test::registry());
  GameObject* outside = scene.createObject("Outside");
  GameObject* templ = scene.createObject("Tree");
  templ->setTag("Tree");
  templ->setLocalPosition({1, 2, 3});
  GameObject* leaf = scene.createObject("Leaf", templ);
  GameObject* hidden = scene.createObject("Hidden", templ);
  hidden->setActive(false);
  auto* rec = leaf->addComponent<Recorder>();
  rec->label = "leaf";
  auto* link = templ->addComponent<Linker>();
  link->target = leaf->ref();
  link->recorder = rec;
  // One reference into the cloned tree, one to an object outside it and one empty, so a single
  // list covers remapping, keeping and staying empty.
  link->list = {leaf->ref(), outside->ref(), ObjectRef()};
  link->value = 7;
  link->speed = 2.5f;
  // Set on the source so that the 0 expected on the copy shows this member was not carried over.
  link->unregistered = 99;
  link->setEnabled(false);

  GameObject* parent = scene.createObject("Parent");
  // If the clone kept world placement instead, the copy's local position would read (-99, 2, 3).
  parent->setLocalPosition({100, 0, 0});
  GameObject* copy = scene.clone(*templ, parent);

  EXPECT_EQ(copy->name(), "Tree(Clone)");
  EXPECT_EQ(copy->tag(), "Tree");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->localPosition(), Vec3(1, 2, 3));  // the source's local placement, under the new parent
  ASSERT_EQ(copy->childCount(), 2u);
  EXPECT_EQ(copy->child(0)->name(), "Leaf");
  EXPECT_FALSE(copy->child(1)->activeSelf());

  auto* copyLink = copy->getComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  EXPECT_FALSE(copyLink->enabled());
  EXPECT_EQ(copyLink->value, 7);
  EXPECT_EQ(copyLink->speed, 2.5f);
  EXPECT_EQ(copyLink->unregistered, 0);
  // Inner references point into the copy, outer ones stay.
  EXPECT_EQ(copyLink->target.get(), copy->child(0));
  EXPECT_EQ(copyLink->recorder.get(), copy->child(0)->getComponent<Recorder>());
  EXPECT_EQ(copyLink->recorder->label, "leaf");
  ASSERT_EQ(copyLink->list.size(), 3u);
  EXPECT_EQ(copyLink->list[0].get(), copy->child(0));
  EXPECT_EQ(copyLink->list[1].get(), outside);
  EXPECT_FALSE(copyLink->list[2]);
  // The source is untouched.
  EXPECT_EQ(link->target.get(), leaf);
}

TEST(Clone, CloneWakesActiveCopiesAndInactiveTemplatesStayAsleep) {
  test::Journal j;
  Scene scene(test::registry());
  GameObject* holder = scene.createObject("Templates");
  holder->setActive(false);
  GameObject* templ = scene.createObject("Pickup", holder);
  auto* r = templ->addComponent<Recorder>();
  r->journal = &j;
  EXPECT_TRUE(j.empty());  // under an inactive holder: asleep

  // Without a parent the copy is a root, so the inactive holder no longer applies to it.
  GameObject* copy = scene.clone(*templ, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  auto* cr = copy->getComponent<Recorder>();
  EXPECT_TRUE(cr->enabled());
  // The copy woke (its journal pointer is runtime state and was not copied).
  scene.runPendingStarts();
  EXPECT_TRUE(cr->started());
  EXPECT_TRUE(j.empty());
}

TEST(Registry, ReferencedTypesAreNamedWhateverTheOrderOfRegistration) {
  TypeRegistry reg;
  reg.add<Linker>("Linker");  // refers to Recorder, which comes later
  EXPECT_EQ(reg.find("Linker")->field("recorder")->referencedType, "");
  reg.add<Recorder>("Recorder");
  EXPECT_EQ(reg.find("Linker")->field("recorder")->referencedType, "Recorder");
  EXPECT_EQ(reg.find("Linker")->field("recorder")->kind, FieldKind::Component);
}
