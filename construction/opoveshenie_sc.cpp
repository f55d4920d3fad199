/*
 * Switches a sign's animation flag and OpenController as the worker's body enters and leaves.
 * LoadingVoid has to run first, since it fetches the animator; without one the handlers still
 * switch the objects.
 */
#include "construction/opoveshenie_sc.h"

#include "construction/worker_contact.h"

namespace game {

void OpoveshenieSC::LoadingVoid() {
  eng::GameObject* shown = object().child(0);
  if (!shown) return;
  _animator = shown->getComponent<eng::Animator>();
  shown->setActive(false);
}

void OpoveshenieSC::onTriggerEnter(eng::Collider& other) {
  if (!isWorkerBody(other)) return;
  if (eng::GameObject* shown = object().child(0)) shown->setActive(true);
  if (_animator) _animator->setBool("Active", true);
  if (OpenController) OpenController->setActive(true);
}

void OpoveshenieSC::onTriggerExit(eng::Collider& other) {
  if (!isWorkerBody(other)) return;
  // The animator belongs to child 0, which is left active so that the cleared flag still has a
  // live object to act on.
  if (_animator) _animator->setBool("Active", false);
  if (OpenController) OpenController->setActive(false);
}

void OpoveshenieSC::describe(eng::TypeBuilder<OpoveshenieSC>& t) {
  t.readOnly("_animator", &OpoveshenieSC::_animator).field("OpenController", &OpoveshenieSC::OpenController);
  t.method("LoadingVoid", &OpoveshenieSC::LoadingVoid);
}

}  // namespace game
