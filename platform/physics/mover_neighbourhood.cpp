/*
 * Decides whether a mover's gathered list of solids still serves: the box must contain the whole
 * reach of the move.
 */
#include "platform/physics/mover_neighbourhood.h"

#include <LinearMath/btAabbUtil2.h>

namespace eng {

namespace {
bool inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
         hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}
}  // namespace

bool MoverNeighbourhood::covers(const btVector3& lo, const btVector3& hi) const {
  return valid_ && inside(lo, hi, lo_, hi_);
}

bool MoverNeighbourhood::meets(const btVector3& lo, const btVector3& hi) const {
  return TestAabbAgainstAabb2(lo, hi, lo_, hi_);
}

void MoverNeighbourhood::noteChange(const btVector3& lo, const btVector3& hi) {
  // Overlap is enough here, where covers() asks for containment: a solid partly in the box may be
  // on the list or belong there.
  if (valid_ && meets(lo, hi)) valid_ = false;
}

}  // namespace eng
