/*
 * Flies one payment token from its throw to its landing. The launch happens once in start(), the
 * physics steps push and grow the token, and frame() watches for its arrival. Landing hands Cost
 * to the target, or takes it off the stored ledger entry when the target no longer exists. Once
 * landed_ is set, both update methods do nothing.
 */
#include "construction/visual_buidl_phfysic.h"

#include "construction/builder_sc.h"
#include "construction/plitka_controller.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace game {

void VisualBuidlPhfysic::TransformVoid(BuilderSC* TT, int32_t _Cost, bool BuildBool, PlitkaController* PC, bool _Almaz,
                                       bool _Efir) {
  Efir = _Efir;
  Almaz = _Almaz;
  Build = BuildBool;
  if (BuildBool)
    BuildTransform = TT;
  else
    PlitkaTransform = PC;
  Cost = _Cost;
}

Currency VisualBuidlPhfysic::currency() const {
  if (Build) return Almaz ? Currency::Ore : Currency::Money;
  return Efir ? Currency::Efir : Currency::Bitcoin;
}

// Build alone decides which reference is read; null means that target is gone or was never set.
PayTarget* VisualBuidlPhfysic::target() const {
  if (Build) return BuildTransform.get();
  return PlitkaTransform.get();
}

void VisualBuidlPhfysic::start() {
  eng::GameObject& o = object();
  RB = o.getComponent<eng::RigidBody>();
  if (RB) {
    RB->addForce(o.up() * ForseUp);
    RB->addForce(o.forward() * ForseForward);
  }
  // The launch forces above use the direction the spawner aimed at. Only then is the pitch set to
  // 90, keeping the other two angles, and physicsStep() pushes along this new orientation.
  const eng::Vec3 euler = eng::eulerDegreesFromQuat(o.rotation());
  o.setRotation(eng::quatFromEulerDegrees(eng::Vec3(90, euler.y, euler.z)));
  thrownAt_ = scene().clock().seconds();
}

void VisualBuidlPhfysic::physicsStep() {
  if (landed_) return;
  eng::GameObject& o = object();
  if (RB) RB->addForce(-o.forward() * DownForse);
  // The test precedes the growth, so the scale can end past kFullScale by less than one step: with
  // ScaleSpeed 3 it goes 69, 72 and stays there.
  if (x < kFullScale) x += ScaleSpeed;
  o.setLocalScale(eng::Vec3(x));
}

void VisualBuidlPhfysic::frame() {
  if (landed_) return;
  const float arrival = Build ? kSiteArrivalHeight : kTileArrivalHeight;
  if (object().position().y < arrival || scene().clock().seconds() - thrownAt_ >= kLongestFlight) land();
}

void VisualBuidlPhfysic::land() {
  // Set before crediting, so that an update still arriving for this object returns early and Cost
  // is not credited twice.
  landed_ = true;
  if (PayTarget* t = target()) {
    const int side = t->sideOf(currency());
    if (side >= 0) t->tokenLanded(side, Cost);
  } else if (!ledgerKey_.empty()) {
    // The target went first (it only does once it is finished): the amount leaves the ledger.
    eng::SettingsStore& store = *scene().services().store;
    // With 30 in the ledger and a Cost of 10, 20 stays for tokens still in the air.
    store.setInt(ledgerKey_, store.getInt(ledgerKey_, 0) - Cost);
    scene().services().log->warn("a payment token landed after its target was gone");
  }
  scene().destroy(&object());
}

void VisualBuidlPhfysic::describe(eng::TypeBuilder<VisualBuidlPhfysic>& t) {
  t.readOnly("RB", &VisualBuidlPhfysic::RB)
      .field("DownForse", &VisualBuidlPhfysic::DownForse)
      .field("ScaleSpeed", &VisualBuidlPhfysic::ScaleSpeed)
      .field("BuildTransform", &VisualBuidlPhfysic::BuildTransform)
      .field("PlitkaTransform", &VisualBuidlPhfysic::PlitkaTransform)
      .field("Build", &VisualBuidlPhfysic::Build)
      .field("ForseUp", &VisualBuidlPhfysic::ForseUp)
      .field("ForseForward", &VisualBuidlPhfysic::ForseForward)
      .readOnly("Cost", &VisualBuidlPhfysic::Cost)
      .readOnly("Almaz", &VisualBuidlPhfysic::Almaz)
      .readOnly("Efir", &VisualBuidlPhfysic::Efir)
      .readOnly("x", &VisualBuidlPhfysic::x)
      .readOnly("Taken", &VisualBuidlPhfysic::Taken);
}

}  // namespace game
