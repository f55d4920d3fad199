#pragma once
// A small world for the node and pickup behaviours: a template holder (inactive) with a
// tree or stone template, a burst template and three reward pickup templates, and spot
// objects where nodes stand. Frames are one physics step each (50 a second).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/content/engine_types.h"
#include "platform/anim/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/scene/frame_loop.h"
#include "world/dollar_physic_sc.h"
#include "world/reword_physics.h"
#include "world/reword_spawn_sc.h"
#include "tests/support/game_registry.h"
#include "world/tree_sc.h"

namespace game::test {

inline eng::TypeRegistry& worldTypes() { return testsupport::gameRegistry(); }

struct NodeLayout {
  bool ore = false;            // a stone: "Ore"/"Ore_2" pieces, tag "Stone", no child 29
  float toughness = 1;         // Public_TreeLvl
  float pieceBaseHeight = 6;   // world y of the lowest foliage pieces, with the spot at y = 0
  bool withEffect = true;      // PSprefab set
};

// Hit animation: a short squash of the root; its end event calls EndAnim.
inline std::shared_ptr<const eng::AnimatorController> hitController() {
  eng::AnimatorController c;
  eng::AnimatorState hit;
  hit.name = "Hit";
  hit.conditions = {{"SpawnBool", true}};
  hit.clip.name = "Hit";
  hit.clip.length = 0.3f;
  eng::TransformTrack squash;
  squash.scale = {{0, eng::Vec3(1)}, {0.1f, eng::Vec3(1.06f, 0.94f, 1.06f)}, {0.3f, eng::Vec3(1)}};
  hit.clip.tracks = {squash};
  hit.clip.events = {{0.3f, "EndAnim", {}}};
  c.states = {hit};
  return std::make_shared<const eng::AnimatorController>(std::move(c));
}

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() : capture_(log_), scene_(worldTypes(), eng::Services{&log_}), loop_(scene_) {
    holder_ = scene_.createObject("Templates");
    holder_->setActive(false);
    effectTemplate_ = scene_.createObject("PSprefab", holder_);
    auto* fx = effectTemplate_->addComponent<eng::ParticleEffect>();
    fx->count = 8;
    for (int kind = 0; kind < 3; ++kind) rewards_.push_back(makeRewardTemplate(kind));
  }

  eng::PhysicsWorld& physics() { return scene_.system<eng::PhysicsWorld>(); }
  // n physics steps, one per frame.
  void step(int n = 1) { loop_.runFixedFrames(uint64_t(n), 50); }
  void runSeconds(double s) { loop_.runForSeconds(s, 50); }
  double now() const { return scene_.clock().seconds(); }

  eng::GameObject* makeRewardTemplate(int kind) {
    static const char* names[] = {"MoneyBox", "OreBox", "GiftBox"};
    eng::GameObject* o = scene_.createObject(names[kind], holder_);
    o->setTag("AdsTrigger");
    o->setLocalScale(eng::Vec3(0.5f));  // the throw sets it back to 1
    o->addComponent<eng::RigidBody>();
    o->addComponent<eng::BoxCollider>()->setEnabled(false);
    o->addComponent<RewordPhysics>();
    return o;
  }

  // A node template under the holder, laid out child by child as the scene has it.
  eng::GameObject* makeNodeTemplate(const NodeLayout& layout) {
    eng::GameObject* root = scene_.createObject(layout.ore ? "Stone" : "Tree", holder_);
    auto* node = root->addComponent<TreeSC>();
    node->Ore = layout.ore;
    node->Public_TreeLvl = layout.toughness;
    node->TreePrefab = root->ref();  // a clone points at itself; the placing code sets the template
    if (layout.withEffect) node->PSprefab = effectTemplate_->ref();
    root->addComponent<eng::Animator>()->setController(hitController());
    auto* capsule = root->addComponent<eng::CapsuleCollider>();
    capsule->setRadius(0.8f);
    capsule->setHeight(6);

    scene_.createObject("Optim_Mesh_1", root)->addComponent<eng::MeshRenderer>()->mesh = "cone";
    eng::GameObject* mesh2 = scene_.createObject("Optim_Mesh_2", root);
    mesh2->addComponent<eng::MeshRenderer>()->mesh = "cone";
    mesh2->setActive(false);
    for (int k = 0; k < TreeSC::kPieces; ++k) {
      eng::GameObject* foliage = scene_.createObject("Piece" + std::to_string(k), root);
      const float turn = float(k) * 360.0f / float(TreeSC::kPieces);
      foliage->setLocalPlacement(eng::quatFromEulerDegrees(eng::Vec3(0, turn, 0)) * eng::Vec3(0, 0, 1.5f) +
                                     eng::Vec3(0, layout.pieceBaseHeight + float(k % 5) * 0.5f, 0),
                                 eng::quatFromEulerDegrees(eng::Vec3(0, turn, 0)), eng::Vec3(1));
      foliage->addComponent<eng::MeshRenderer>()->mesh = "sphere";
      foliage->setActive(false);
      eng::GameObject* drop = scene_.createObject("Drop", foliage);
      drop->setLocalPosition(eng::Vec3(0, 0, 0.3f));
      drop->setLocalScale(eng::Vec3(0.3f));
      const bool big = k % 5 == 4;
      drop->setTag(layout.ore ? (big ? "Ore_2" : "Ore") : (big ? "Dollar_2" : "Dollar"));
      drop->addComponent<eng::RigidBody>()->setKinematic(true);
      drop->addComponent<eng::BoxCollider>()->setEnabled(false);
      drop->setActive(false);
    }
    eng::GameObject* volume = scene_.createObject("Contact", root);
    volume->setTag(layout.ore ? "Stone" : "Tree");
    auto* box = volume->addComponent<eng::BoxCollider>();
    box->setTrigger(true);
    box->setSize(eng::Vec3(2, 4, 2));
    eng::GameObject* spawner = scene_.createObject("Spawner", root);
    spawner->setLocalPosition(eng::Vec3(0, 2, 0));
    auto* thrower = spawner->addComponent<RewordSpawnSC>();
    for (auto* r : rewards_) thrower->RewordObjectBox.push_back(r->ref());
    thrower->ForseUp = 400;
    thrower->ForseForward = 200;
    spawner->setActive(false);
    if (!layout.ore) scene_.createObject("Stump", root);
    return root;
  }

  // A spot in the world and a node standing on it, cloned from its template as the
  // scene would have it.
  TreeSC* placeNode(eng::GameObject* nodeTemplate, eng::Vec3 at = eng::Vec3(10, 0, 20), float yaw = 30) {
    eng::GameObject* spot = scene_.createObject("Spot");
    spot->setLocalPlacement(at, eng::quatFromEulerDegrees(eng::Vec3(0, yaw, 0)), eng::Vec3(1));
    eng::GameObject* root = scene_.clone(*nodeTemplate, spot);
    auto* node = root->getComponent<TreeSC>();
    node->TreePrefab = nodeTemplate->ref();
    return node;
  }

  TreeSC* standingNode(const NodeLayout& layout = {}) {
    TreeSC* node = placeNode(makeNodeTemplate(layout));
    step();  // start: the node sets itself up
    return node;
  }

  eng::Log log_;
  eng::LogCapture capture_;
  eng::Scene scene_;
  eng::FrameLoop loop_;
  eng::GameObject* holder_ = nullptr;
  eng::GameObject* effectTemplate_ = nullptr;
  std::vector<eng::GameObject*> rewards_;
};

}  // namespace game::test
