#pragma once
#include <memory>
#include <vector>

#include "platform/base/math.h"

namespace eng {

class ReferenceWorldImpl;

// A plain Bullet world driven the straightforward way, kept only as the yardstick for the
// physics benchmark: every body stays in the collision world (a body whose collider is off
// just has its collision mask at 0), forces and torques go through Bullet, the angular speed
// is clamped after each step, and each trigger asks Bullet for its contacts every step
// (contactTest: a broadphase query, then an exact pair test per candidate).
class ReferenceWorld {
 public:
  explicit ReferenceWorld(Vec3 gravity = Vec3(0, -9.81f, 0));
  ~ReferenceWorld();
  ReferenceWorld(const ReferenceWorld&) = delete;
  ReferenceWorld& operator=(const ReferenceWorld&) = delete;

  void addStaticBox(Vec3 position, Vec3 size);
  // Returns the body's index.
  int addBox(Vec3 position, Vec3 size, float mass, bool colliding);
  void setColliding(int body, bool on);
  void applyForce(int body, Vec3 force);
  void applyTorque(int body, Vec3 torque);
  Vec3 position(int body) const;

  // Returns the trigger's index; triggers can be moved between steps.
  int addTriggerBox(Vec3 position, Vec3 size);
  int addTriggerCapsule(Vec3 position, float radius, float height);
  void moveTrigger(int trigger, Vec3 position);

  void step(float dt, float maxAngularSpeed);
  // Trigger contacts after the last step, and the enters and exits it found.
  int touching() const;
  int enters() const;
  int exits() const;

 private:
  std::unique_ptr<ReferenceWorldImpl> impl_;
};

}  // namespace eng
