/*
 * Turns its object by Speed degrees on every physics step.
 */
#include "world/rotate_script.h"

namespace game {

void RotateScript::physicsStep() { object().rotateLocal(eng::Vec3(0, 0, Speed)); }

}  // namespace game
