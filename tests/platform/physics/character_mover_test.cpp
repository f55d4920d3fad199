#include "physics_fixture.h"

namespace eng::test {
namespace {

using Entry = TriggerLog::Entry;

class CharacterMoverTest : public PhysicsFixture {
 protected:
  CharacterMover* player(Vec3 at) {
    GameObject* o = object("Player", at);
    o->setTag("Player");
    auto* m = o->addComponent<CharacterMover>();
    m->setRadius(0.5f);
    m->setHeight(2.0f);
    return m;
  }
  // A wall whose face toward -x is at x = 4.5, 10 long in z.
  GameObject* wall() {
    GameObject* w = object("Wall", Vec3(5, 0, 0));
    box(w, Vec3(1, 4, 10));
    return w;
  }
};

TEST_F(CharacterMoverTest, StopsAtASolidBox) {
  wall();
  CharacterMover* m = player(Vec3(0, 0, 0));
  const Vec3 moved = m->move(Vec3(10, 0, 0));
  EXPECT_TRUE(m->hitLastMove());
  // Its capsule ends a skin width short of the face.
  EXPECT_NEAR(m->object().position().x, 4.0f - m->skinWidth(), 0.01f);
  EXPECT_EQ(moved, m->object().position());
  EXPECT_EQ(m->object().position().y, 0.0f);
  // Pushing on does not get it through.
  for (int i = 0; i < 20; ++i) m->move(Vec3(0.5f, 0, 0));
  EXPECT_LT(m->object().position().x, 4.0f);
  // And it can walk away again.
  m->move(Vec3(-1, 0, 0));
  EXPECT_NEAR(m->object().position().x, 3.0f - m->skinWidth(), 0.02f);
  EXPECT_FALSE(m->hitLastMove());
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
  wall();
  CharacterMover* m = player(Vec3(3.9f, 0, 0));
  m->move(Vec3(1, 0, 1));
  EXPECT_TRUE(m->hitLastMove());
  EXPECT_LT(m->object().position().x, 4.0f);
  EXPECT_GT(m->object().position().z, 0.9f);  // the part along the wall goes on
  // Walking diagonally into the wall step by step, as the game does, slides along it.
  for (int i = 0; i < 40; ++i) {
    m->move(Vec3(0.1f, 0, 0.1f));
    step();
  }
  EXPECT_LT(m->object().position().x, 4.0f);
  EXPECT_GT(m->object().position().z, 4.5f);
}

TEST_F(CharacterMoverTest, StopsInACorner) {
  wall();
  GameObject* side = object("Side", Vec3(0, 0, 5));
  box(side, Vec3(10, 4, 1));  // face toward -z at z = 4.5
  CharacterMover* m = player(Vec3(0, 0, 0));
  for (int i = 0; i < 60; ++i) m->move(Vec3(0.2f, 0, 0.2f));
  EXPECT_NEAR(m->object().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(m->object().position().z, 4.0f, 0.05f);
}

TEST_F(CharacterMoverTest, IgnoresTriggersAndDynamicBodiesYetTriggersSeeIt) {
  GameObject* zone = object("PayZone", Vec3(3, 0, 0));
  box(zone, Vec3(2, 2, 2), true);
  TriggerLog* zoneLog = log(zone);
  GameObject* piece = object("Piece", Vec3(6, 0, 0));
  body(piece, 1.0f, false);
  box(piece, Vec3(0.5f));
  CharacterMover* m = player(Vec3(0, 0, 0));
  m->move(Vec3(3, 0, 0));
  EXPECT_FALSE(m->hitLastMove());
  EXPECT_EQ(m->object().position(), Vec3(3, 0, 0));
  step();
  EXPECT_EQ(zoneLog->entries, (std::vector<Entry>{{1, true, "Player"}}));
  m->move(Vec3(6, 0, 0));  // through the piece
  EXPECT_FALSE(m->hitLastMove());
  EXPECT_EQ(m->object().position(), Vec3(9, 0, 0));
  step();
  EXPECT_EQ(zoneLog->entries.back(), (Entry{2, false, "Player"}));
}

TEST_F(CharacterMoverTest, AKinematicBodyBlocksItAndWhatItCarriesDoesNot) {
  GameObject* gate = object("Gate", Vec3(5, 0, 0));
  body(gate)->setKinematic(true);
  box(gate, Vec3(1, 4, 4));
  CharacterMover* m = player(Vec3(0, 0, 0));
  box(&m->object(), Vec3(3, 3, 3));  // a solid collider on the player itself
  box(object("Shield", Vec3(1, 0, 0), &m->object()), Vec3(1, 3, 3));  // and one it carries
  step();
  m->move(Vec3(10, 0, 0));
  EXPECT_TRUE(m->hitLastMove());
  EXPECT_NEAR(m->object().position().x, 4.0f - m->skinWidth(), 0.01f);
}

TEST_F(CharacterMoverTest, ACapsuleSwitchedOnAroundItLetsItWalkOutButNotIn) {
  CharacterMover* m = player(Vec3(0, 0, 0));
  // A fresh tree stands where the player is.
  GameObject* tree = object("Tree", Vec3(0.6f, 0, 0));
  capsule(tree, 0.5f, 3.0f);
  step();
  m->move(Vec3(0.3f, 0, 0));  // deeper in: blocked
  EXPECT_LE(m->object().position().x, 0.0f);
  m->move(Vec3(-3, 0, 0));  // away: free
  EXPECT_NEAR(m->object().position().x, -3.0f, 1e-4f);
  m->move(Vec3(5, 0, 0));  // and back against it from outside
  EXPECT_NEAR(m->object().position().x, 0.6f - 1.0f - m->skinWidth(), 0.01f);
}

TEST_F(CharacterMoverTest, WalksOverTheGroundItsCapsuleDipsInto) {
  ground();
  wall();
  // The capsule reaches 0.2 below the ground's top.
  CharacterMover* m = player(Vec3(0, 0.8f, 0));
  for (int i = 0; i < 30; ++i) {
    m->move(Vec3(0.05f, 0, 0.1f));
    step();
  }
  EXPECT_NEAR(m->object().position().x, 1.5f, 1e-3f);
  EXPECT_NEAR(m->object().position().z, 3.0f, 1e-3f);
  EXPECT_NEAR(m->object().position().y, 0.8f, 1e-3f);
  // The wall still stops it.
  for (int i = 0; i < 60; ++i) m->move(Vec3(0.1f, 0, 0));
  EXPECT_NEAR(m->object().position().x, 4.0f - m->skinWidth(), 0.01f);
}

TEST_F(CharacterMoverTest, SwitchedOffItDoesNotMove) {
  CharacterMover* m = player(Vec3(0, 0, 0));
  m->setEnabled(false);
  EXPECT_EQ(m->move(Vec3(1, 0, 0)), Vec3(0));
  EXPECT_EQ(m->object().position(), Vec3(0));
}

}  // namespace
}  // namespace eng::test
