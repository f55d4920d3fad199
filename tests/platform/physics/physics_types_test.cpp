/*
 * Checks the physics components from the side of the type registry: which fields they expose by
 * name, whether values set that way take effect in the simulation, and whether cloning carries
 * them over. The tests share the fixture's registry, so a lookup here finds the same type entries
 * the scene was built with.
 */
#include "physics_fixture.h"

namespace eng::test {
namespace {

using PhysicsTypesTest = PhysicsFixture;
using Entry = TriggerLog::Entry;

TEST_F(PhysicsTypesTest, EveryTypeIsRegisteredWithItsFields) {
  struct Expect {
    const char* type;
    std::vector<const char*> fields;
  };
  // Order counts, since the name lists are compared as whole vectors. The colliders' inherited
  // isTrigger comes before their own fields, while CharacterMover is expected to list none
  // although it is a Collider.
  const Expect expected[] = {
      {"RigidBody", {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "maxAngularVelocity"}},
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"CharacterMover", {"center", "radius", "height", "skinWidth"}},
  };
  for (const auto& e : expected) {
    const TypeInfo* t = types.find(e.type);
    ASSERT_NE(t, nullptr) << e.type;
    EXPECT_TRUE(t->create) << e.type;
    std::vector<std::string> names;
    for (const FieldInfo* f : t->allFields()) names.push_back(f->name);
    EXPECT_EQ(names, std::vector<std::string>(e.fields.begin(), e.fields.end())) << e.type;
  }
  EXPECT_TRUE(types.find("BoxCollider")->isA("Collider"));
  EXPECT_TRUE(types.find("CharacterMover")->isA("Collider"));
  EXPECT_FALSE(types.find("Collider")->create);  // abstract
}

TEST_F(PhysicsTypesTest, FieldsSetByNameReachTheWorldAtTheNextStep) {
  GameObject* zone = object("Zone", Vec3(0, 0, 0));
  // Built by the registry's factory instead of addComponent, so the test reaches the component
  // purely through its registered type.
  auto* c = static_cast<BoxCollider*>(zone->attachComponent(types.find("BoxCollider")->create(),
                                                            typeKeyOf<BoxCollider>()));
  TriggerLog* zoneLog = log(zone);
  GameObject* piece = object("Piece", Vec3(3, 0, 0));
  box(piece, Vec3(0.5f));
  std::string err;
  const TypeInfo* t = types.find("BoxCollider");
  ASSERT_TRUE(t->field("isTrigger")->set(*c, FieldValue(true), err)) << err;
  step();
  EXPECT_TRUE(zoneLog->entries.empty());
  // The piece spans x from 2.75 to 3.25. A width of 6 puts the zone's face at x = 3, inside that
  // span, where the starting size fell short; the enter therefore comes in step 2.
  ASSERT_TRUE(t->field("size")->set(*c, FieldValue(Vec3(6, 1, 1)), err)) << err;
  step();
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{2, true, "Piece"}}));
}

TEST_F(PhysicsTypesTest, AClonedPieceCarriesItsSettingsAndMovesOnItsOwn) {
  GameObject* source = object("Dollar", Vec3(0, 10, 0));
  RigidBody* rb = body(source, 2.5f, false);
  rb->setKinematic(true);
  rb->setDrag(0.5f);
  rb->setMaxAngularVelocity(3);
  BoxCollider* c = box(source, Vec3(0.3f, 0.2f, 0.1f), true);
  c->setCenter(Vec3(0, 0.1f, 0));
  // Switched off to show that the enabled state is cloned along with the fields.
  c->setEnabled(false);
  GameObject* copy = scene.clone(*source, nullptr);
  auto* rb2 = copy->getComponent<RigidBody>();
  auto* c2 = copy->getComponent<BoxCollider>();
  ASSERT_TRUE(rb2 && c2);
  // Exact comparison works because the values are copied, not computed.
  EXPECT_EQ(rb2->mass(), 2.5f);
  EXPECT_TRUE(rb2->isKinematic());
  EXPECT_FALSE(rb2->useGravity());
  EXPECT_EQ(rb2->drag(), 0.5f);
  EXPECT_EQ(rb2->maxAngularVelocity(), 3.0f);
  EXPECT_EQ(c2->size(), Vec3(0.3f, 0.2f, 0.1f));
  EXPECT_EQ(c2->center(), Vec3(0, 0.1f, 0));
  EXPECT_TRUE(c2->isTrigger());
  EXPECT_FALSE(c2->enabled());
  // The copy is a body of its own.
  rb2->setKinematic(false);
  rb2->setUseGravity(true);
  // With gravity of 9.81, five steps of 0.02 s drop the copy about 0.06, slightly less with drag.
  // The source is still kinematic, so it must stay at exactly 10.
  step(5);
  EXPECT_LT(copy->position().y, 10.0f);
  EXPECT_EQ(source->position().y, 10.0f);
}

}  // namespace
}  // namespace eng::test
