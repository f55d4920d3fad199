#include "platform/physics/mover_neighbourhood.h"

namespace eng {

namespace {
bool inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
         hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}
bool meet(const btVector3& lo, const btVector3& hi, const btVector3& otherLo, const btVector3& otherHi) {
  return lo.x() <= otherHi.x() && lo.y() <= otherHi.y() && lo.z() <= otherHi.z() && otherLo.x() <= hi.x() &&
         otherLo.y() <= hi.y() && otherLo.z() <= hi.z();
}
}  // namespace

bool MoverNeighbourhood::covers(const btVector3& lo, const btVector3& hi) const {
  return valid_ && inside(lo, hi, lo_, hi_);
}

bool MoverNeighbourhood::meets(const btVector3& lo, const btVector3& hi) const { return meet(lo, hi, lo_, hi_); }

void MoverNeighbourhood::noteChange(const btVector3& lo, const btVector3& hi) {
  if (valid_ && meets(lo, hi)) valid_ = false;
}

}  // namespace eng
