#pragma once
#include <cstdint>

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace eng {

class PhysicsWorld;
class PhysicsWorldImpl;
struct BodyRecord;

// A body moved by the physics world. Its placement flows into its object's transform after
// every physics step; a placement set by code (or a parent's move) moves the body, keeping
// its velocity. It touches things through the solid colliders on its own object; with none
// of them on it still moves, touching nothing. It turns about its object's origin.
// Settings take effect at the next physics step.
class RigidBody : public Component {
 public:
  float mass() const { return mass_; }
  void setMass(float kg);  // clamped to at least kMinMass
  // Kinematic: moved only by code, never by forces or contacts; dynamic bodies bounce off it.
  // Switching either way stops the body where it is.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // Damping per second: each step the velocity is divided by (1 + drag * dt).
  float drag() const { return drag_; }
  void setDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond);
  // The cap on angular speed, radians per second.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radiansPerSecond);

  // World-space force (newtons) and torque (newton metres) that act over one physics step:
  // the one in progress when given from a physics-step hook, else the next. They change the
  // velocity by F*dt/m and the angular velocity by I^-1*T*dt. Ignored while kinematic.
  void addForce(Vec3 force);
  void addTorque(Vec3 torque);

  // Units per second and radians per second, world space, as of the last step.
  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vec3 w);

  // A body at rest among solid colliders falls asleep and costs nothing until something
  // wakes it (a force, a velocity, a placement set by code).
  bool isSleeping() const { return sleeping_; }
  void wakeUp();

  static constexpr float kMinMass = 1e-6f;

  bool wantsUpdates() const override { return false; }
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(TypeBuilder<RigidBody>& t) {
    t.property("mass", &RigidBody::mass, &RigidBody::setMass);
    t.property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic);
    t.property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity);
    t.property("drag", &RigidBody::drag, &RigidBody::setDrag);
    t.property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag);
    t.property("maxAngularVelocity", &RigidBody::maxAngularVelocity, &RigidBody::setMaxAngularVelocity);
  }

 private:
  friend class PhysicsWorldImpl;
  void markChanged();  // the world picks it up at the next step

  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;

  Vec3 force_{0, 0, 0};
  Vec3 torque_{0, 0, 0};
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  bool wake_ = false;      // asked to wake before the next step
  bool sleeping_ = false;
  bool on_ = false;        // enabled and its object active
  uint32_t changes_ = 0;   // a setting changed
};

}  // namespace eng
