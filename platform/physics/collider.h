#pragma once
#include <cstdint>

#include "platform/base/math.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace eng {

class PhysicsWorld;
class PhysicsWorldImpl;
class RigidBody;
struct ColliderRecord;

// A collider's shape in its object's frame, with the object's world scale applied.
struct ScaledShape {
  WorldShape::Kind kind = WorldShape::Kind::Box;
  Vec3 offset{0, 0, 0};  // the centre, in the object's frame (scaled, not yet rotated)
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float radius = 0.5f;
  float halfSegment = 0.0f;  // capsule: half the distance between the cap centres
  int axis = 1;              // capsule: 0, 1, 2 for the object's x, y, z
  bool upright = false;      // capsule along world up whatever the object's rotation
};

// A volume on a scene object: solid (bodies bounce off it, movers slide along it) or a
// trigger (reports what enters and leaves it to the components of its own object).
// Switched on and off with the component's enabled flag; shape changes take effect at
// the next physics step. The volume follows its object's world placement and scale; on
// an object with a RigidBody it moves with the body.
class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);

  // The body on the same object, if any.
  RigidBody* attachedBody() const;

  virtual ScaledShape scaledShape(Vec3 worldScale) const = 0;
  // The volume for an object placed at (position, rotation) with this world scale.
  WorldShape worldShapeAt(Vec3 position, Quat rotation, Vec3 worldScale) const;
  // The volume where its object stands now.
  WorldShape currentWorldShape() const;

  bool wantsUpdates() const override { return false; }
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  Collider() = default;
  // Every change the world has to pick up at the next step goes through here.
  void markChanged();
  virtual bool canBeTrigger() const { return true; }
  PhysicsWorld* world() const { return world_; }

  template <class T>
  static void describeCommon(TypeBuilder<T>& t) {
    t.template property<bool>("isTrigger", &T::isTrigger, &T::setTrigger);
    t.template property<Vec3>("center", &T::center, &T::setCenter);
  }

 private:
  friend class PhysicsWorldImpl;
  PhysicsWorld* world_ = nullptr;
  ColliderRecord* record_ = nullptr;
  Vec3 center_{0, 0, 0};
  bool trigger_ = false;
  bool on_ = false;        // enabled and its object active
  uint32_t changes_ = 0;   // shape, centre or trigger flag changed
  uint32_t offCount_ = 0;  // times it was switched off: each ends its contacts silently
};

// A box of `size` (full lengths along the object's axes) around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

  ScaledShape scaledShape(Vec3 worldScale) const override;

  static void describe(TypeBuilder<BoxCollider>& t) {
    describeCommon(t);
    t.property("size", &BoxCollider::size, &BoxCollider::setSize);
  }

 private:
  Vec3 size_{1, 1, 1};
};

// A capsule around `center`: `height` is its whole length, caps included, along the
// object's axis `direction` (0 x, 1 y, 2 z). A height below twice the radius is a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int32_t direction() const { return direction_; }
  void setDirection(int32_t axis);

  ScaledShape scaledShape(Vec3 worldScale) const override;

  static void describe(TypeBuilder<CapsuleCollider>& t) {
    describeCommon(t);
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    t.property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int32_t direction_ = 1;
};

}  // namespace eng

namespace eng {

// The world volume of a shape whose object stands at (position, rotation).
WorldShape placeShape(const ScaledShape& shape, Vec3 position, Quat rotation);

// A capsule of whole length `height` along local axis `axis` (0, 1, 2) under a world scale:
// the length scales with that axis, the radius with the larger of the other two.
ScaledShape scaledCapsule(Vec3 center, float radius, float height, int axis, Vec3 scale, bool upright);

}  // namespace eng
