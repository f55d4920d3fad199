// GameController: the four wallets. One row of the table a currency, so that every
// wallet operation is written once.
#include <algorithm>
#include <array>
#include <string>

#include "core/amount_text.h"
#include "platform/base/saturating.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "core/scene_switch.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace game {

using eng::WaitSeconds;

namespace {

// Where one currency's wallet lives on the hub, and the names it goes by.
struct WalletRow {
  // Pointers to members, not to data: the table holds no hub, and each use binds a row to the
  // running one with this->*.
  int32_t GameController::*value;
  eng::ObjectRef GameController::*panel;
  eng::Ref<eng::UiText> GameController::*text;
  eng::Ref<eng::Animator> GameController::*animator;
  WalletNames names;                 // its name, save key (the balance field) and bump routine
  std::string_view panelField;       // registered names of the panel, its label and the counter animation
  std::string_view textField;
  std::string_view animatorField;
};

// Indexed by Currency.
const std::array<WalletRow, kCurrencyCount> kWallets{{
    {&GameController::MoneyInt, &GameController::MoneyPanel, &GameController::MoneyText,
     &GameController::MoneyAnimator, kWalletNames[size_t(Currency::Money)], "MoneyPanel", "MoneyText",
     "MoneyAnimator"},
    {&GameController::BitcoinInt, &GameController::BitcoinPanel, &GameController::BitcoinText,
     &GameController::BitCoinAnimator, kWalletNames[size_t(Currency::Bitcoin)], "BitcoinPanel", "BitcoinText",
     "BitCoinAnimator"},
    {&GameController::OreInt, &GameController::OrePanel, &GameController::OreText, &GameController::OreAnimator,
     kWalletNames[size_t(Currency::Ore)], "OrePanel", "OreText", "OreAnimator"},
    {&GameController::EfirInt, &GameController::EfirPanel, &GameController::EfirText,
     &GameController::EfirAnimator, kWalletNames[size_t(Currency::Efir)], "EfirPanel", "EfirText", "EfirAnimator"},
}};

// The index is not checked, so a new currency needs its row at the matching position of kWallets.
const WalletRow& rowOf(Currency c) { return kWallets[size_t(c)]; }

}  // namespace

void GameController::startWallets() {
  // Wallets, in this order; the Ore and Efir counters are hidden until their buildings exist.
  for (Currency c : {Currency::Bitcoin, Currency::Money, Currency::Ore, Currency::Efir}) {
    const WalletRow& w = rowOf(c);
    // The label is looked up before display() below, which skips a missing label and would leave
    // it without the loaded balance.
    if (this->*w.panel) this->*w.text = (this->*w.panel)->getComponentInChildren<eng::UiText>(true);
    const auto key = w.names.key;
    // A wallet with no saved key starts from the default, and display() then stores that value, so
    // the key exists from the first start on.
    this->*w.value = store().hasKey(key) ? store().getInt(key) : keys::kWalletDefault;
    display(c);
    if (c == Currency::Ore || c == Currency::Efir) setActive(this->*w.panel, false);
  }
}

int32_t GameController::walletBalance(Currency c) const { return this->*rowOf(c).value; }

// A gain or, with a negative amount, a payment. Idle goes off at once and BumpIE() turns it on
// again 0.1 s later.
void GameController::add(Currency c, int32_t amount) {
  const WalletRow& w = rowOf(c);
  if (auto& counter = this->*w.animator) counter->setBool("Idle", false);
  changeBalance(c, amount);
  const auto routine = std::string(w.names.routine);
  // The pending bump of this currency is stopped before a new one starts. With gains at 0 s and
  // 0.05 s, Idle returns at 0.15 s; the first bump left running would end the animation at 0.1 s.
  stopRoutines(routine);
  display(c);
  startRoutine(routine, BumpIE(c));
}

void GameController::changeBalance(Currency c, int32_t amount) {
  // A gain past the 32-bit limits stops at the limit: a fortune never turns negative.
  int32_t& balance = this->*rowOf(c).value;
  // Added in 64 bits, because the 32-bit sum could overflow before it is limited. A balance of
  // 2147483000 plus 1000 gives 2147484000; 2147483647 is held and the log reports 353 lost. The
  // lower limit is the 32-bit minimum, not zero.
  const int64_t sum = int64_t(balance) + amount;
  const int64_t held = eng::saturatingInt32(sum);
  if (held != sum)
    scene().services().log->warn(std::string(rowOf(c).names.key) + " stops at its limit " + std::to_string(held) +
                                 "; " + std::to_string(sum - held) + " of the change is lost");
  balance = int32_t(held);
}

// Writing through this reference bypasses the limit, the save and the label; the matching ToString
// operation must follow to store and show the new balance.
int32_t& GameController::walletBalance(Currency c) { return this->*rowOf(c).value; }
eng::Ref<eng::Animator>& GameController::walletCounter(Currency c) { return this->*rowOf(c).animator; }
void GameController::walletPlus(Currency c, int32_t amount) { add(c, amount); }
// Shares the limit and the save with add(), but touches neither Idle nor a bump already under way.
void GameController::walletPlusQuietly(Currency c, int32_t amount) {
  changeBalance(c, amount);
  display(c);
}

// Every balance change made through add() or walletPlusQuietly() ends here. The store receives the
// exact number while the label gets the compact text, so nothing may read a balance back from the
// label. The value is stored even when there is no label.
void GameController::display(Currency c) {
  const WalletRow& w = rowOf(c);
  store().setInt(w.names.key, this->*w.value);
  if (auto& text = this->*w.text) text->text = compactAmountText(this->*w.value);
}

// Runs under the currency's own routine name, so a bump of one wallet does not cut short that of
// another.
eng::Routine GameController::BumpIE(Currency c) {
  co_await WaitSeconds(0.1);
  const WalletRow& w = rowOf(c);
  if (auto& counter = this->*w.animator) counter->setBool("Idle", true);
  stopRoutines(w.names.routine);
}

void GameController::MoneyPlus(int32_t MoneyCount) { add(Currency::Money, MoneyCount); }
void GameController::BitcoinPlus(int32_t MoneyCount) { add(Currency::Bitcoin, MoneyCount); }
void GameController::OrePlus(int32_t OreCount) { add(Currency::Ore, OreCount); }
void GameController::EfirPlus(int32_t EfirCount) { add(Currency::Efir, EfirCount); }
void GameController::MoneyToString() { display(Currency::Money); }
void GameController::BitcoinToString() { display(Currency::Bitcoin); }
void GameController::OreToString() { display(Currency::Ore); }
void GameController::EfirToString() { display(Currency::Efir); }

void GameController::describeWallets(eng::TypeBuilder<GameController>& t) {
  // The balance is registered under its save key, so renaming the key renames the field too, and
  // balances stored under the old key are no longer found by startWallets().
  for (const WalletRow& w : kWallets) t.field(std::string(w.names.key), w.value);
  for (const WalletRow& w : kWallets) t.field(std::string(w.panelField), w.panel);
  // The labels are found under the panels at start-up.
  for (const WalletRow& w : kWallets) t.field(std::string(w.textField), w.text);
  // Separate loops keep the fields grouped by kind: all balances, then panels, labels and
  // counters, each group in table order.
  for (const WalletRow& w : kWallets) t.field(std::string(w.animatorField), w.animator);
  t.method("MoneyPlus", &GameController::MoneyPlus)
      .method("BitcoinPlus", &GameController::BitcoinPlus)
      .method("OrePlus", &GameController::OrePlus)
      .method("EfirPlus", &GameController::EfirPlus);
}

}  // namespace game
