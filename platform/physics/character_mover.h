#pragma once
#include "platform/physics/collider.h"

namespace eng {

// An upright capsule moved by code: move() slides it along solid colliders (static ones,
// kinematic bodies and other movers) and ignores triggers. Dynamic bodies do not stop it;
// they bounce off it as off a kinematic body. To triggers it is a solid collider of its object.
class CharacterMover : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }  // whole length, caps included
  void setHeight(float h);
  // Gap kept between the capsule and what it slides along, world units.
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float w);

  // Moves the object by `delta` (world units) as far as solid colliders let it, sliding
  // along what it meets. Returns the displacement made. Does nothing while switched off.
  Vec3 move(Vec3 delta);
  // Whether the last move() met a solid collider.
  bool hitLastMove() const { return hitLastMove_; }

  ScaledShape scaledShape(Vec3 worldScale) const override;

  static void describe(TypeBuilder<CharacterMover>& t) {
    t.property<Vec3>("center", &CharacterMover::center, &CharacterMover::setCenter);
    t.property("radius", &CharacterMover::radius, &CharacterMover::setRadius);
    t.property("height", &CharacterMover::height, &CharacterMover::setHeight);
    t.property("skinWidth", &CharacterMover::skinWidth, &CharacterMover::setSkinWidth);
  }

 protected:
  bool canBeTrigger() const override { return false; }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float skinWidth_ = 0.02f;
  bool hitLastMove_ = false;
};

}  // namespace eng
