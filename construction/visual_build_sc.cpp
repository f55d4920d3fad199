/*
 * Turns a charged payment step into a flying token. throwToken() first points the spawner at the
 * charged target, while the single-currency methods use the target already set; both paths meet in
 * spawn(). There the currency picks a table row, the row's template is cloned, and the token is
 * filled, detached, aimed and announced to its target. If no token can be made, the target is
 * credited at once instead.
 */
#include "construction/visual_build_sc.h"

#include <array>

#include "construction/builder_sc.h"
#include "construction/plitka_controller.h"
#include "construction/visual_buidl_phfysic.h"
#include "platform/services/log.h"

namespace game {

namespace {

// One token kind per currency: its template, and what it tells its token.
struct TokenKind {
  // A pointer to member, so that one constant table serves every spawner; spawn() resolves it
  // against its own object.
  eng::ObjectRef VisualBuildSC::*templ;
  bool build;  // flies to a site (else a tile)
  bool almaz;
  bool efir;
};

// Indexed by Currency.
constexpr std::array<TokenKind, kCurrencyCount> kTokenKinds{{
    {&VisualBuildSC::Dollar, true, false, false},
    {&VisualBuildSC::Bitcoin, false, false, false},
    {&VisualBuildSC::Almaz, true, true, false},
    {&VisualBuildSC::Efir, false, false, true},
}};

}  // namespace

PayTarget* VisualBuildSC::currentTarget(Currency c) const {
  if (kTokenKinds[size_t(c)].build) return BuildTransform.get();
  return PlitkaTransform.get();
}

// Cost is passed twice because no refund is involved: the token credits the same amount that it
// records as taken.
void VisualBuildSC::VisualSpawnDollar(int32_t Cost) { spawn(Currency::Money, currentTarget(Currency::Money), Cost, Cost); }
void VisualBuildSC::VisualSpawnAlmaz(int32_t Cost) { spawn(Currency::Ore, currentTarget(Currency::Ore), Cost, Cost); }
void VisualBuildSC::VisualSpawnBitcoin(int32_t Cost) {
  spawn(Currency::Bitcoin, currentTarget(Currency::Bitcoin), Cost, Cost);
}
void VisualBuildSC::VisualEfir(int32_t Cost) { spawn(Currency::Efir, currentTarget(Currency::Efir), Cost, Cost); }

// The currency must suit the target: Money and Ore need a BuilderSC, Bitcoin and Efir a
// PlitkaController. Otherwise the cast leaves the spawner's reference null.
void VisualBuildSC::throwToken(PayTarget& target, Currency c, int32_t cost, int32_t taken) {
  // The token credits the target that was charged, even where two pay zones overlap.
  if (kTokenKinds[size_t(c)].build)
    BuildTransform = dynamic_cast<BuilderSC*>(&target);
  else
    PlitkaTransform = dynamic_cast<PlitkaController*>(&target);
  spawn(c, &target, cost, taken);
}

VisualBuidlPhfysic* VisualBuildSC::spawn(Currency c, PayTarget* target, int32_t cost, int32_t taken) {
  const TokenKind& kind = kTokenKinds[size_t(c)];
  // With -1 there is no side to book on: a token still flies, but nothing is announced to the
  // target and the ledger key stays empty.
  const int side = target ? target->sideOf(c) : -1;
  const eng::ObjectRef& templ = this->*kind.templ;
  VisualBuidlPhfysic* token = nullptr;
  eng::GameObject* made = templ ? scene().clone(*templ, &object()) : nullptr;
  if (made) token = made->getComponent<VisualBuidlPhfysic>();
  if (!token) {
    // Nothing can fly: what was charged lands at once rather than being lost.
    if (made) scene().destroy(made);
    scene().services().log->warn("payment token template missing; the step is credited at once");
    // Credits cost rather than taken, the same amount a landing would have brought.
    if (target && side >= 0) target->credit(side, cost);
    return nullptr;
  }
  token->Build = kind.build;
  token->Almaz = kind.almaz;
  token->Efir = kind.efir;
  token->Cost = cost;
  token->Taken = taken;
  if (kind.build)
    token->BuildTransform = dynamic_cast<BuilderSC*>(target);
  else
    token->PlitkaTransform = dynamic_cast<PlitkaController*>(target);
  // Cloned under the spawner, then detached so that the token does not follow the spawner's
  // movements in flight.
  made->setParent(nullptr, true);
  if (target) {
    // The token's start() pushes it along its own forward direction, so it has to be aimed before
    // that runs.
    made->lookAt(target->object().position());
    if (side >= 0) {
      // Announces the amount at the throw; land() later reports the same side and amount through
      // tokenLanded().
      target->tokenThrown(side, cost);
      // Copied now, because land() can no longer ask for the key once the target is gone.
      token->ledgerKey_ = target->ledgerKey(side);
    }
  }
  return token;
}

void VisualBuildSC::describe(eng::TypeBuilder<VisualBuildSC>& t) {
  t.field("Dollar", &VisualBuildSC::Dollar)
      .field("Almaz", &VisualBuildSC::Almaz)
      .field("Bitcoin", &VisualBuildSC::Bitcoin)
      .field("Efir", &VisualBuildSC::Efir)
      .field("BuildTransform", &VisualBuildSC::BuildTransform)
      .field("PlitkaTransform", &VisualBuildSC::PlitkaTransform)
      .field("ForseUp", &VisualBuildSC::ForseUp)
      .field("ForseForward", &VisualBuildSC::ForseForward);
  t.method("VisualSpawnDollar", &VisualBuildSC::VisualSpawnDollar)
      .method("VisualSpawnAlmaz", &VisualBuildSC::VisualSpawnAlmaz)
      .method("VisualSpawnBitcoin", &VisualBuildSC::VisualSpawnBitcoin)
      .method("VisualEfir", &VisualBuildSC::VisualEfir);
}

}  // namespace game
