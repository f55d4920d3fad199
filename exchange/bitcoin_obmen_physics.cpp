/*
 * Chases the worker's current position, lengthening the stride after each move, so the first step
 * uses speed exactly as set.
 */
#include "exchange/bitcoin_obmen_physics.h"

#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace game {

void BitcoinObmenPhysics::physicsStep() {
  // Without a target, or once marked for destruction, the coin stays where it is.
  if (!PlayerTransform || object().pendingDestroy()) return;
  const eng::Vec3 target = PlayerTransform->position();
  object().setPosition(eng::moveTowards(object().position(), target, speed));
  speed *= kGrowth;
  if (glm::distance(object().position(), target) < kArrival) scene().destroy(&object());
}

void BitcoinObmenPhysics::describe(eng::TypeBuilder<BitcoinObmenPhysics>& t) {
  t.field("PlayerTransform", &BitcoinObmenPhysics::PlayerTransform).field("speed", &BitcoinObmenPhysics::speed);
}

}  // namespace game
