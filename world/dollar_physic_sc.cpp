/*
 * Drives a drop piece from release until it is done falling. The node calls StartVoid while the
 * piece hangs, keeps the component disabled, and enables it on release; from then on each physics
 * step picks the money or the diamond fall by the piece's tag, until the fall disables the
 * component.
 */
#include "world/dollar_physic_sc.h"

#include "world/piece_kind.h"

namespace game {

void DollarPhysicSC::describe(eng::TypeBuilder<DollarPhysicSC>& t) {
  t.field("RB", &DollarPhysicSC::RB);
  t.field("RotateForse", &DollarPhysicSC::RotateForse);
  t.field("RotateZ", &DollarPhysicSC::RotateZ);
  t.field("DollarsCol", &DollarPhysicSC::DollarsCol);
  t.field("DPSC", &DollarPhysicSC::DPSC);
  t.field("yvisota", &DollarPhysicSC::yvisota);
  t.field("FoseZ", &DollarPhysicSC::FoseZ);
  t.field("StopBool", &DollarPhysicSC::StopBool);
  t.method("StartVoid", &DollarPhysicSC::StartVoid);
}

bool DollarPhysicSC::isMoney() const {
  const PieceKind* kind = pieceKindOfTag(object().tag());
  return kind && kind->currency == Currency::Money;
}

void DollarPhysicSC::StartVoid() {
  eng::GameObject& o = object();
  RB = o.getComponent<eng::RigidBody>();
  DollarsCol = o.getComponent<eng::BoxCollider>();
  RotateZ = scene().random().range(-180, 180);
  DPSC = this;
  yvisota = o.position().y;
  // Stays 0 for other tags; only fallDiamond multiplies its torque by it.
  if (const PieceKind* kind = pieceKindOfTag(o.tag()); kind && kind->currency == Currency::Ore) FoseZ = scene().random().range(250, 1000);
}

void DollarPhysicSC::physicsStep() {
  const float height = object().position().y;
  if (isMoney())
    fallMoney(height);
  else
    fallDiamond(height);
}

void DollarPhysicSC::fallMoney(float height) {
  if (height > kMoneyLandHeight) {
    if (RB) {
      RB->addForce(eng::Vec3(0, -kPull, 0));
      RB->addTorque(eng::Vec3(0, 0, RotateForse * float(RotateZ)));
    }
    return;
  }
  if (DollarsCol) DollarsCol->setEnabled(true);
  setEnabled(false);
}

// For a piece that hung at y 3, the collider goes on above 8 and the pull ends at or below 2.75.
void DollarPhysicSC::fallDiamond(float height) {
  if (height > yvisota - kDiamondStopMargin) {
    if (RB) {
      RB->addForce(eng::Vec3(0, -kPull, 0));
      RB->addTorque(eng::Vec3(0, 0, RotateForse * float(RotateZ) * float(FoseZ)));
    }
  } else {
    setEnabled(false);  // the rest of this step still runs
  }
  // StopBool lets this happen once; zeroing RotateForse ends the torque while the pull goes on.
  if (height > yvisota + kDiamondCatchRise && !StopBool) {
    StopBool = true;
    if (DollarsCol) DollarsCol->setEnabled(true);
    RotateForse = 0;
  }
}

}  // namespace game
