/*
 * Chooses by the piece's tag when its flight to the magnet begins, then moves it in physicsStep()
 * until it arrives and is credited. Flight hangs on the `move` flag: physicsStep() does nothing
 * until start() or the delayed routine sets it.
 */
#include "player/magnite_mover.h"

#include "core/game_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "player/player_magnite.h"
#include "world/piece_kind.h"

namespace game {

void MagniteMover::start() {
  const PieceKind* kind = pieceKindOfCaughtTag(object().tag());
  if (kind && kind->currency == Currency::Money) {
    flyNow();
  } else if (kind && kind->currency == Currency::Ore) {
    if (object().position().y < kLowDiamond)
      flyNow();
    else
      startRoutine("StartIE", StartIE());
  } else {
    move = true;  // decoration: body and collider are left alone
  }
}

void MagniteMover::flyNow() {
  move = true;
  // Made kinematic so that gravity and forces don't fight the positions set by physicsStep();
  // either component may be missing.
  if (auto* body = object().getComponent<eng::RigidBody>()) body->setKinematic(true);
  if (auto* box = object().getComponent<eng::BoxCollider>()) box->setEnabled(false);
}

eng::Routine MagniteMover::StartIE() {
  // Until then the piece keeps moving under its own fall behaviour.
  co_await eng::WaitSeconds(kHighDiamondWait);
  flyNow();
  stopRoutines("StartIE");
}

void MagniteMover::physicsStep() {
  if (!move || !PlayerTransform) return;
  const eng::Vec3 target = PlayerTransform->position();
  object().setPosition(eng::moveTowards(object().position(), target, speed));
  // The step grows by 5% each time, 0.5 then 0.525 then 0.55125, so the piece outpaces a magnet
  // moving at a steady speed.
  speed *= kGrowth;
  if (glm::distance(object().position(), target) < kArrival) {
    // Destruction waits for the end of the frame, so the tag still names the credit.
    scene().destroy(&object());
    credit();
  }
}

void MagniteMover::credit() {
  if (!PM) return;
  const PieceKind* kind = pieceKindOfCaughtTag(object().tag());
  // Decoration has no kind, so it arrives and is destroyed without sound or credit.
  if (!kind) return;
  if (PM->GC) PM->GC->playPieceSound(kind->currency);
  if (kind->currency == Currency::Money)
    PM->MoneyPlus(kind->value);
  else
    PM->OrePlus(kind->value);
}

void MagniteMover::describe(eng::TypeBuilder<MagniteMover>& t) {
  t.field("PlayerTransform", &MagniteMover::PlayerTransform)
      .field("PM", &MagniteMover::PM)
      .field("speed", &MagniteMover::speed)
      .field("move", &MagniteMover::move);
}

}  // namespace game
