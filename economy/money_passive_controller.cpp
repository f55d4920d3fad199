/*
 * Runs a producer from its saved content to the payout. Enabling the object reads Value from the
 * store and starts a routine that adds Speed each second, caps the sum at Stock and saves it. The
 * player's collider entering pays the content through the hub's magnet, plays the visual and
 * resets Value to zero. Two separate choices shape the look: the object's name decides whether a
 * standing pile is drawn, while Type decides the wallet and whether a pile or a burst flies on
 * collection.
 */
#include "economy/money_passive_controller.h"
#include "platform/base/saturating.h"

#include <algorithm>
#include <array>

#include "core/game_controller.h"
#include "core/save_keys.h"
#include "economy/producer_display.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"
#include "player/magnite_mover.h"
#include "player/player_magnite.h"
#include "sound/sound_names.h"

namespace game {

namespace {

// What a producer's type pays into and how its collection looks, indexed by type.
struct ProducerPayout {
  void (PlayerMagnite::*pay)(int32_t);
  bool pile;  // the pile flies; otherwise a burst of coins
};
// The position is the wallet number, so the order must not change: Type 2 picks OrePlus with a
// flying pile.
constexpr std::array<ProducerPayout, 4> kPayouts{{
    {&PlayerMagnite::MoneyPlus, true},
    {&PlayerMagnite::BitcoinPlus, false},
    {&PlayerMagnite::OrePlus, true},
    {&PlayerMagnite::EfirPlus, false},
}};

void setActive(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

// Renaming either scene object turns its standing pile off: both pile methods return early and
// onEnable starts the plain routine.
bool MoneyPassiveController::drawsPile() const {
  return object().name() == "StiralkaController" || object().name() == "OrePassiveController";
}

void MoneyPassiveController::loadContent() {
  auto& store = *scene().services().store;
  const std::string key = keys::indexed(keys::PassiveValue, CustomIndex);
  // A missing key means 0, replacing whatever Value held before.
  Value = store.hasKey(key) ? store.getFloat(key) : 0.0f;
  loaded_ = true;
}

void MoneyPassiveController::onEnable() {
  CountText = object().getComponentInChildren<eng::TextLabel3D>();
  // Reading again on each enable loses nothing, since every change production or collection makes
  // to Value is followed by CountToString, which stores it.
  loadContent();
  CountToString();
  // A new routine each time the building shows: no catching up for time away.
  if (drawsPile())
    startRoutine("MoneyPassiveIE_Stiralka", MoneyPassiveIE_Stiralka());
  else
    startRoutine("MoneyPassiveIE", MoneyPassiveIE());
}

void MoneyPassiveController::start() {
  GC = findGameController(scene());
  CountText = object().getComponentInChildren<eng::TextLabel3D>();
  CountToString();
  // Taken once; a later change of Public_Type_Money does not move the payout to another wallet.
  Type = Public_Type_Money;
}

// Felt at the next production tick, because produce reads Speed after each wait.
void MoneyPassiveController::SpeedVoid(float speed) { Speed = speed; }

void MoneyPassiveController::StockVoid(float stock) {
  // Truncated toward zero, and held within 32 bits.
  Stock = eng::truncatingToInt32(stock);
  // The reset must come first, since MoneyVisualVoid only switches items on. With 500 held,
  // raising the stock from 1000 to 2000 lowers the count from 50 items to 25, given a box that
  // large.
  MoneyVisualResetVoid();
  MoneyVisualVoid();
  CountToString();
}

void MoneyPassiveController::CountToString() {
  // A producer whose building was never shown this run has not read its content yet:
  // read it now rather than save 0 over it.
  if (!loaded_) loadContent();
  scene().services().store->setFloat(keys::indexed(keys::PassiveValue, CustomIndex), Value);
  if (CountText) CountText->text = producer::labelText(Value, Stock);
}

void MoneyPassiveController::MoneyVisualVoid() {
  if (!drawsPile()) return;
  // The count never exceeds the box size, which keeps the index below in range.
  const int32_t n = producer::pileCount(Value, Stock, int32_t(MoneyVisualBox.size()));
  for (int32_t i = 0; i < n; ++i) setActive(MoneyVisualBox[size_t(i)], true);
}

void MoneyPassiveController::MoneyVisualResetVoid() {
  if (!drawsPile()) return;
  for (auto& item : MoneyVisualBox) setActive(item, false);
}

eng::Routine MoneyPassiveController::produce(bool pile) {
  for (;;) {
    // Waiting comes first, so a freshly shown building adds nothing until a full second has
    // passed.
    co_await eng::WaitSeconds(kProductionSecond);
    Value += Speed;
    // With Stock 100, Value 98 and Speed 5, the sum 103 becomes 100. A lowered stock also takes
    // hold here, not in StockVoid.
    if (Stock != 0 && Value > float(Stock)) Value = float(Stock);
    if (pile) MoneyVisualVoid();
    CountToString();
  }
}

eng::Routine MoneyPassiveController::MoneyPassiveIE() { return produce(false); }
eng::Routine MoneyPassiveController::MoneyPassiveIE_Stiralka() { return produce(true); }

void MoneyPassiveController::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || !(Value > 0)) return;
  // Both refusals return before Value is touched, so the content can still be collected later.
  if (Type < 0 || size_t(Type) >= kPayouts.size()) {
    scene().services().log->warn(object().name() + ": no wallet for producer type " + std::to_string(Type) +
                                 "; its content stays");
    return;
  }
  // Covers a missing hub as well as a missing magnet; the GC uses further down and in flyPile rely
  // on this check.
  PlayerMagnite* magnet = GC ? GC->PM.get() : nullptr;
  if (!magnet) {
    scene().services().log->warn(object().name() + ": no magnet to pay into; its content stays");
    return;
  }
  const ProducerPayout& payout = kPayouts[size_t(Type)];
  // Counted before Value is zeroed, or no item would fly. The payment itself is whole: 12.7 pays
  // 12, and the fraction goes with the reset.
  const int32_t items = producer::pileCount(Value, Stock, int32_t(MoneyVisualBox.size()));
  (magnet->*payout.pay)(producer::wholeAmount(Value));
  if (payout.pile)
    flyPile(items);
  else
    startRoutine("BitcoinVisualGetIE", BitcoinVisualGetIE());
  Value = 0;
  CountToString();
  GC->LowVibr();
  GC->playSound(sound::kPayout);
}

void MoneyPassiveController::flyPile(int32_t items) {
  const eng::ObjectRef magnet = GC->PM->objectRef();
  // The originals stay in the box and are only hidden, ready to be shown again as content grows;
  // clones make the flight.
  for (int32_t i = 0; i < items; ++i) {
    eng::GameObject* item = MoneyVisualBox[size_t(i)].get();
    if (!item) continue;
    // The clone carries no pickup tag, so its arrival credits nothing.
    if (eng::GameObject* flying = scene().clone(*item, item->parent())) {
      // The original may be hidden, as the count follows Value and not what is on show.
      flying->setActive(true);
      flying->addComponent<MagniteMover>()->PlayerTransform = magnet;
    }
    item->setActive(false);
  }
}

eng::Routine MoneyPassiveController::BitcoinVisualGetIE() {
  for (int i = 0; i < kBurstCoins; ++i) {
    // Checked on each pass; without a template the routine just waits out its ten gaps, about half
    // a second.
    if (Coin)
      if (eng::GameObject* coin = scene().clone(*Coin, Coin->parent())) coin->setActive(true);
    co_await eng::WaitSeconds(kBurstGap);
  }
  // Also cuts short a second burst started meanwhile.
  stopRoutines("BitcoinVisualGetIE");
}

void MoneyPassiveController::describe(eng::TypeBuilder<MoneyPassiveController>& t) {
  t.field("CountText", &MoneyPassiveController::CountText)
      .field("CustomIndex", &MoneyPassiveController::CustomIndex)
      .field("Value", &MoneyPassiveController::Value)
      .field("Stock", &MoneyPassiveController::Stock)
      .field("Speed", &MoneyPassiveController::Speed)
      .field("Public_Type_Money", &MoneyPassiveController::Public_Type_Money)
      .field("Type", &MoneyPassiveController::Type)
      .field("MoneyVisualBox", &MoneyPassiveController::MoneyVisualBox)
      .field("Coin", &MoneyPassiveController::Coin)
      .field("GC", &MoneyPassiveController::GC);
  t.method("SpeedVoid", &MoneyPassiveController::SpeedVoid)
      .method("StockVoid", &MoneyPassiveController::StockVoid)
      .method("CountToString", &MoneyPassiveController::CountToString)
      .method("MoneyVisualVoid", &MoneyPassiveController::MoneyVisualVoid)
      .method("MoneyVisualResetVoid", &MoneyPassiveController::MoneyVisualResetVoid);
}

}  // namespace game
