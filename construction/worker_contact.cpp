/*
 * Accepts a touching collider only if it is solid and tagged "Player".
 */
#include "construction/worker_contact.h"

#include "platform/scene/game_object.h"

namespace game {

bool isWorkerBody(const eng::Collider& other) { return !other.isTrigger() && other.object().compareTag("Player"); }

}  // namespace game
