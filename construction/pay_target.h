#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/wallet.h"
#include "platform/scene/behaviour.h"

namespace eng {
class SettingsStore;
}

namespace game {

class GameController;

// One currency of a pay target and the names its state goes by.
struct PaySide {
  Currency currency;
  std::string_view remainingKey;  // saved remaining price, + index
  std::string_view ledgerKey;     // amount thrown towards the target and not yet landed, + index
  std::string_view routine;       // the paying routine
};

// What build sites and tiles share: a price in two currencies drawn from the wallets in
// quickening steps while the worker stays in the pay zone. A step is counted against the
// check count when it leaves the wallet and against the remaining count (which is saved)
// when its token lands; the ledger keeps what is between the two, so that a step is never
// lost when the game ends with tokens in the air.
class PayTarget : public eng::Behaviour {
 public:
  static constexpr int kSides = 2;
  // A stay sets the payment step to a twentieth of the remaining price from this on.
  static constexpr int32_t kStepsPerPrice = 20;

  virtual const std::array<PaySide, kSides>& sides() const = 0;
  virtual int32_t targetIndex() const = 0;
  // The side that takes this currency, or -1.
  int sideOf(Currency c) const;

  // Lowers the check count by `count` and gives back at once what goes beyond what was
  // left to charge. Returns the amount given back.
  int32_t checkAndRefund(int side, int32_t count);
  // A token's amount arrives: lowers and saves the remaining count, finishes the target
  // when nothing is left to pay, refreshes the labels.
  void credit(int side, int32_t count);

  // The ledger: a token leaving for this target, and landing on it (in the same frame's
  // store commit as the charge, and as the credit).
  void tokenThrown(int side, int32_t cost);
  void tokenLanded(int side, int32_t cost);
  std::string ledgerKey(int side) const;
  // Start-up, before any target restores: whatever the ledger still holds is credited to
  // the saved counts as if its tokens had landed, finishing the target in the store when
  // nothing is left, and the ledger is cleared.
  void settleLedger();

 protected:
  virtual int32_t& remainingOf(int side) = 0;
  virtual int32_t& checkOf(int side) = 0;
  virtual int32_t priceOf(int side) const = 0;
  // Whether the target takes this side's currency (its paying routine runs).
  virtual bool paysIn(int side) const = 0;
  // Whether loading reads this side's saved remaining count (else it stays 0).
  virtual bool restoresSide(int side) const = 0;
  virtual std::string_view finishedKey() const = 0;
  // Finishing or opening; guards itself against a second time.
  virtual void allPaid() = 0;
  virtual void refreshLabels() = 0;
  // One tick of the paying routine: the hub's charge operation for this side.
  virtual void chargeThroughHub(int side) = 0;
  // Called after each wait of a paying routine.
  virtual void afterPayingWait(int /*side*/) {}

  virtual GameController* hub() const = 0;
  eng::SettingsStore& store() const;
  // The remaining count as saved, or the full price.
  int32_t savedRemaining(int side) const;
  // Loading: the remaining count from the save, the check count equal to it.
  void restoreSide(int side);
  // Entering the pay zone: each paid side sets its step (from 20 left on) and starts paying.
  void startPaying();
  void stopPaying();

 private:
  eng::Routine PayIE(int side);
};

}  // namespace game
