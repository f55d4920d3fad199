/*
 * Plays particle bursts on scene objects and checks them through their whole life: what play()
 * spawns, how frames move and fade it, and when the effect leaves the list of playing effects that
 * ParticleSystem keeps. The fixture supplies one set of round settings so that the expected values
 * can be worked out by hand. Most tests call play() between frames, while PlayInFrame calls it
 * from inside one, where the order of updates matters. The last test goes through the type
 * information instead, setting fields and calling the method by name as loaded data does.
 */
#include "platform/anim/particle_effect.h"

#include <gtest/gtest.h>

#include <functional>

#include "anim_fixture.h"
#include "platform/anim/particle_system.h"

namespace eng::test {
namespace {

// Plays its object's effect from its first frame hook, as game code does mid-frame.
class PlayInFrame : public Behaviour {
 public:
  void frame() override {
    // Without this guard the second frame would replace the burst with a new one of age 0, and its
    // aging could not be seen.
    if (done_) return;
    done_ = true;
    // The result is used unchecked, so the object needs its ParticleEffect before the first frame
    // runs.
    object().getComponent<ParticleEffect>()->play();
  }

 private:
  bool done_ = false;
};

class ParticleTest : public AnimSceneTest {
 protected:
  // The lifetime of 0.5 s is five frames of 0.1 s, and the speed and gravity give short decimals
  // in the checks below.
  ParticleEffect* addEffect(GameObject* o) {
    auto* e = o->addComponent<ParticleEffect>();
    e->count = 20;
    e->lifetime = 0.5f;
    e->speed = 4;
    e->size = 0.3f;
    e->color = Color{1, 0.5f, 0, 0.8f};
    e->gravity = 10;
    e->spreadDegrees = 30;
    return e;
  }
  size_t playingCount() {
    // The lookup may give null, which counts as nothing playing, so this can be asked before any
    // effect has played.
    auto* s = scene_.findSystem<ParticleSystem>();
    return s ? s->playing().size() : 0;
  }
};

TEST_F(ParticleTest, ABurstSpawnsFliesFadesAndEndsThenCostsNothing) {
  GameObject* o = scene_.createObject("Leaves");
  o->setLocalPosition(Vec3(1, 2, 3));
  ParticleEffect* e = addEffect(o);
  EXPECT_FALSE(e->isPlaying());
  EXPECT_EQ(playingCount(), 0u);

  e->play();
  // The burst is there as soon as play() returns; no frame has run yet.
  ASSERT_EQ(e->particles().size(), 20u);
  ASSERT_EQ(scene_.system<ParticleSystem>().playing(), std::vector<ParticleEffect*>{e});
  for (const Particle& p : e->particles()) {
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.size, 0.3f);
    EXPECT_FLOAT_EQ(p.color.a, 0.8f);
    const float pace = glm::length(p.velocity);
    // Paces are spread from half the set speed up to all of it, 2 to 4 here, with a little room
    // for rounding.
    EXPECT_GE(pace, 2.0f - 1e-4f);
    EXPECT_LE(pace, 4.0f + 1e-4f);
    EXPECT_LE(angleDegrees(p.velocity, Vec3(0, 1, 0)), 30.0f + 1e-2f);
  }

  // 0.1 s of flight: the ballistic path, and 20 % of the fade.
  const std::vector<Particle> start = e->particles();
  // The particles were copied above because this frame changes them in place.
  frame(0.1);
  ASSERT_EQ(e->particles().size(), 20u);
  for (size_t i = 0; i < start.size(); ++i) {
    const Particle& p = e->particles()[i];
    // The drop is half of gravity times time squared: 0.5 * 10 * 0.01 = 0.05.
    const Vec3 expected = start[i].origin + start[i].velocity * 0.1f + Vec3(0, -0.05f, 0);
    EXPECT_LT(glm::distance(p.position, expected), 1e-4f);
    // A fifth of the lifetime is gone, so alpha is 0.8 * (1 - 0.1 / 0.5) = 0.64. The fade works on
    // alpha alone and leaves green as it was.
    EXPECT_NEAR(p.color.a, 0.64f, 1e-4f);
    EXPECT_EQ(p.color.g, 0.5f);
  }

  // These bring the burst to 0.4 s, still inside its lifetime.
  for (int i = 0; i < 3; ++i) frame(0.1);
  EXPECT_TRUE(e->isPlaying());
  frame(0.1);  // 0.5 s: the whole burst has lived its life
  EXPECT_FALSE(e->isPlaying());
  EXPECT_EQ(playingCount(), 0u);
  frame(0.1);
  EXPECT_EQ(playingCount(), 0u);
}

TEST_F(ParticleTest, BurstsRepeatForTheSameSeedAndDifferForAnother) {
  auto burst = [this](uint64_t seed) {
    // Every call builds a scene of its own, so a burst depends on the seed and not on numbers
    // drawn by an earlier burst.
    Scene other(types_, Services{&log_}, seed);
    GameObject* o = other.createObject("Fx");
    auto* e = o->addComponent<ParticleEffect>();
    e->count = 8;
    e->play();
    std::vector<Vec3> velocities;
    for (const Particle& p : e->particles()) velocities.push_back(p.velocity);
    return velocities;
  };
  EXPECT_EQ(burst(42), burst(42));
  EXPECT_NE(burst(42), burst(43));
}

TEST_F(ParticleTest, ADetachedEffectKeepsItsWorldPlacementAndPlaysAtItsNewScale) {
  GameObject* node = scene_.createObject("Tree");
  // The tree is turned a quarter about z and doubled in size, so the effect's up lies along x and
  // the piece sits 2 units away instead of 1. A burst that ignored rotation or kept the old scale
  // would fail below.
  node->setLocalPlacement(Vec3(10, 0, 0), quatFromEulerDegrees(Vec3(0, 0, 90)), Vec3(2));
  GameObject* piece = scene_.createObject("Listva", node);
  piece->setLocalPosition(Vec3(0, 1, 0));
  GameObject* fx = scene_.createObject("PS", piece);
  ParticleEffect* e = addEffect(fx);
  const Vec3 world = fx->position();
  const Vec3 up = fx->up();

  // Passing true keeps the world placement while the parent is dropped.
  fx->setParent(nullptr, true);
  EXPECT_LT(glm::distance(fx->position(), world), 1e-4f);
  // With no parent left, the local scale is the whole scale. Sizes become 0.3 * 0.75 = 0.225 and
  // the top pace 4 * 0.75 = 3.
  fx->setLocalScale(Vec3(0.75f));
  EXPECT_FLOAT_EQ(e->effectScale(), 0.75f);
  e->play();
  for (const Particle& p : e->particles()) {
    EXPECT_LT(glm::distance(p.origin, world), 1e-4f);
    EXPECT_FLOAT_EQ(p.size, 0.3f * 0.75f);
    EXPECT_LE(glm::length(p.velocity), 4 * 0.75f + 1e-4f);
    EXPECT_LE(angleDegrees(p.velocity, up), 30.0f + 1e-2f);  // about the turned object's up
  }
  // The particles live in the world: moving the effect afterwards leaves them be.
  const Vec3 before = e->particles()[0].position;
  fx->setPosition(Vec3(-50, 0, 0));
  scene_.destroy(node);
  frame(0.05);
  // In 0.05 s a particle flies about 0.15 units at most, while the effect itself has jumped by
  // more than 50. A bound of 1 tells the two apart.
  EXPECT_LT(glm::distance(e->particles()[0].position, before), 1.0f);
}

TEST_F(ParticleTest, ABurstPlayedDuringAFrameStartsAgingTheNextFrame) {
  GameObject* o = scene_.createObject("Fx");
  ParticleEffect* e = addEffect(o);
  o->addComponent<PlayInFrame>();
  frame(0.1);
  ASSERT_TRUE(e->isPlaying());
  // A burst played inside a frame does not receive that frame's 0.1 s, so it is first seen at its
  // origin and at age 0.
  EXPECT_EQ(e->particles()[0].age, 0.0f);
  EXPECT_EQ(e->particles()[0].position, o->position());
  frame(0.1);
  EXPECT_NEAR(e->particles()[0].age, 0.1f, 1e-6f);
}

TEST_F(ParticleTest, EveryWayOfEndingAnEffectClearsItAndLeavesTheList) {
  struct Way {
    const char* name;
    std::function<void(ParticleEffect&, GameObject& parent)> end;
  };
  const std::vector<Way> ways = {
      {"stop", [](ParticleEffect& e, GameObject&) { e.stop(); }},
      {"disable", [](ParticleEffect& e, GameObject&) { e.setEnabled(false); }},
      {"hide the parent", [](ParticleEffect&, GameObject& parent) { parent.setActive(false); }},
      {"play an empty burst", [](ParticleEffect& e, GameObject&) { e.count = 0; e.play(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    GameObject* parent = scene_.createObject("Node");
    ParticleEffect* e = addEffect(scene_.createObject("Fx", parent));
    e->play();
    frame(0.1);
    ASSERT_EQ(playingCount(), 1u);
    // The checks that follow come before the next frame: each way has to clear the effect and the
    // list at once.
    way.end(*e, *parent);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(playingCount(), 0u);
    // One more frame runs with the entry gone while the effect still exists, then the parent is
    // destroyed to give the next way a fresh start.
    frame(0.1);
    scene_.destroy(parent);
    frame(0.01);
  }
  {
    SCOPED_TRACE("destroy while playing");
    GameObject* o = scene_.createObject("Fx");
    addEffect(o)->play();
    scene_.destroy(o);
    frame(0.1);
    EXPECT_EQ(playingCount(), 0u);
  }
}

TEST_F(ParticleTest, PlayIsRefusedWhileInactiveCappedWhenHugeAndAutomaticWhenAskedFor) {
  GameObject* hidden = scene_.createObject("Hidden");
  hidden->setActive(false);
  ParticleEffect* e = addEffect(hidden);
  e->play();
  EXPECT_FALSE(e->isPlaying());

  // Both settings are made while the object is hidden, because showing it is what starts the
  // burst.
  e->count = 100000;
  e->playOnEnable = true;
  hidden->setActive(true);  // shows, so it plays by itself
  // The count is cut to the limit and the cut is logged; the burst is not refused.
  EXPECT_EQ(e->particles().size(), size_t(ParticleEffect::kMaxParticles));
  EXPECT_TRUE(capture_.contains("cut to"));

  e->count = 5;
  e->play();  // a new burst replaces the running one
  // Five, not the limit plus five, and the effect still stands in the list a single time.
  EXPECT_EQ(e->particles().size(), 5u);
  EXPECT_EQ(playingCount(), 1u);
}

TEST_F(ParticleTest, TheLoaderSetsTheSettingsByFieldAndClonesCarryThem) {
  const TypeInfo* info = types_.find("ParticleEffect");
  ASSERT_NE(info, nullptr);
  GameObject* prefab = scene_.createObject("PSprefab");
  auto* e = prefab->addComponent<ParticleEffect>();
  std::string err;
  ASSERT_TRUE(info->field("count")->set(*e, FieldValue(3), err)) << err;
  ASSERT_TRUE(info->field("size")->set(*e, FieldValue(0.5f), err)) << err;
  ASSERT_TRUE(info->field("color")->set(*e, FieldValue(Color{0, 1, 0, 1}), err)) << err;
  // An int given to a float field is accepted and converted, as the clone's 180.0 shows.
  ASSERT_TRUE(info->field("spreadDegrees")->set(*e, FieldValue(180), err)) << err;

  GameObject* copy = scene_.clone(*prefab, nullptr);
  auto* c = copy->getComponent<ParticleEffect>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count, 3);
  EXPECT_EQ(c->size, 0.5f);
  EXPECT_EQ(c->spreadDegrees, 180.0f);
  // The method is registered as "Play", unlike the C++ name play().
  info->method("Play")->invoke(*c, {});
  ASSERT_EQ(c->particles().size(), 3u);
  EXPECT_EQ(c->particles()[0].color.g, 1.0f);
  // Playing the clone must leave the object it was copied from untouched.
  EXPECT_FALSE(e->isPlaying());
}

}  // namespace
}  // namespace eng::test
