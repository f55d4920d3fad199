/*
 * Passes the worker's entering and leaving on to the tile in PC; other bodies are ignored, as is
 * everything while PC is unset.
 */
#include "construction/open_sc.h"

#include "construction/plitka_controller.h"
#include "construction/worker_contact.h"

namespace game {

void OpenSC::onTriggerEnter(eng::Collider& other) {
  if (PC && isWorkerBody(other)) PC->PlitkaOpenStart();
}

void OpenSC::onTriggerExit(eng::Collider& other) {
  if (PC && isWorkerBody(other)) PC->PlitkaOpenStop();
}

void OpenSC::describe(eng::TypeBuilder<OpenSC>& t) { t.field("PC", &OpenSC::PC); }

}  // namespace game
