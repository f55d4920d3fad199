#pragma once
#include <cstdint>
#include <memory>

#include "platform/base/math.h"
#include "platform/scene/scene_system.h"

namespace eng {

class Scene;
class PhysicsWorldImpl;
class RigidBody;
class Collider;
class CharacterMover;

// What the last physics step did, for tests, benchmarks and tuning.
struct PhysicsStepStats {
  int bodies = 0;              // live rigid bodies
  int bodiesColliding = 0;     // of them, in the collision world (a solid collider on)
  int sleeping = 0;
  int triggers = 0;            // triggers switched on
  int triggerCandidates = 0;   // colliders whose bounds met a trigger's
  int exactTests = 0;          // shape tests run (the rest reused a result: nothing had moved)
  int enters = 0;
  int exits = 0;
};

// The scene's physics: one fixed step per physicsStep(dt), in this order:
//   placements set by code move their bodies and colliders -> forces, gravity and damping
//   change velocities -> Bullet advances exactly one step of dt (no substeps) -> bodies write
//   their placements back to their objects -> trigger enter and exit reports.
// Trigger reports go to the live components of the trigger's own object only, never to the
// other side: per step, triggers in the order their colliders were created, for each its
// exits then its enters, each in the order the other colliders were created.
// Get it with scene.system<PhysicsWorld>(); its components find it themselves.
class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Units per second squared; (0, -9.81, 0) unless the scene sets it.
  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // Seconds a body must rest (below Bullet's sleeping speeds) before it sleeps; at most
  // Bullet's own two seconds. 0.5 unless set.
  float sleepDelay() const;
  void setSleepDelay(float seconds);

  void physicsStep(float dt) override;

  const PhysicsStepStats& lastStepStats() const;

 private:
  friend class Collider;
  friend class CharacterMover;
  friend class RigidBody;
  PhysicsWorldImpl& impl() { return *impl_; }

  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace eng
