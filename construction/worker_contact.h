#pragma once
#include "platform/physics/collider.h"

namespace game {

// Whether a collider that touched a pay zone or sign is the worker's own body: tagged
// "Player" and solid (the mover that carries the worker), not one of the trigger volumes
// that ride on the worker (the magnet, the hit-box), which would start a second stay.
bool isWorkerBody(const eng::Collider& other);

}  // namespace game
