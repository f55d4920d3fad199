/*
 * Offers ways to end an animation as registered methods, all working on the object that carries
 * the component.
 */
#include "world/deativer.h"

namespace game {

void Deativer::describe(eng::TypeBuilder<Deativer>& t) {
  t.field("MainAnimator", &Deativer::MainAnimator);
  t.method("DisableDestroy", &Deativer::DisableDestroy);
  t.method("DisableAnimator", &Deativer::DisableAnimator);
  t.method("DisableText", &Deativer::DisableText);
}

void Deativer::start() { MainAnimator = object().getComponent<eng::Animator>(); }

// Destroys only the component. HouseController waits for its animator reference to become empty,
// which disabling would not do.
void Deativer::DisableDestroy() {
  if (MainAnimator) scene().destroy(MainAnimator.get());
}

void Deativer::DisableAnimator() {
  if (MainAnimator) MainAnimator->setEnabled(false);
}

void Deativer::DisableText() { object().setActive(false); }

}  // namespace game
