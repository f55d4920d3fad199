/*
 * Waits out kLifeSeconds in a routine begun at start, then destroys its object.
 */
#include "world/ie_deaciver.h"

namespace game {

void IEDeaciver::start() { startRoutine("DeactiverIE", DeactiverIE()); }

eng::Routine IEDeaciver::DeactiverIE() {
  co_await eng::WaitSeconds(kLifeSeconds);
  scene().destroy(&object());
  stopRoutines("DeactiverIE");
}

}  // namespace game
