/*
 * Draws a two-sided price from the wallets and keeps its progress in the store. startPaying
 * launches a PayIE routine for each side that pays; a tick charges through the hub, which returns
 * to checkAndRefund, while credit lowers the remaining count and finishes the target once both
 * sides are down to 0. tokenThrown and tokenLanded keep the ledger of amounts in between, and
 * settleLedger must clear it before the counts are restored.
 */
#include "construction/pay_target.h"

#include <algorithm>

#include "construction/payment_steps.h"
#include "core/game_controller.h"
#include "core/save_keys.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace game {

namespace {
// The paying routine's first interval, its shrink per tick and its floor, seconds.
constexpr float kFirstInterval = 0.25f;
constexpr float kQuickening = 0.95f;
constexpr float kShortestInterval = 0.1f;
}  // namespace

int PayTarget::sideOf(Currency c) const {
  for (int side = 0; side < kSides; ++side)
    if (sides()[size_t(side)].currency == c) return side;
  return -1;
}

eng::SettingsStore& PayTarget::store() const { return *scene().services().store; }

std::string PayTarget::ledgerKey(int side) const { return keys::indexed(sides()[size_t(side)].ledgerKey, targetIndex()); }

// The key's presence decides, so a saved 0 means paid and does not fall back to the full price.
int32_t PayTarget::savedRemaining(int side) const {
  const std::string key = keys::indexed(sides()[size_t(side)].remainingKey, targetIndex());
  return store().hasKey(key) ? store().getInt(key) : priceOf(side);
}

void PayTarget::restoreSide(int side) {
  remainingOf(side) = savedRemaining(side);
  checkOf(side) = remainingOf(side);
}

// With 3 left and a count of 5, the check count becomes -2 and 2 go back. It stays at -2, so a
// further 5 make it -7 and exactly those 5 are returned.
int32_t PayTarget::checkAndRefund(int side, int32_t count) {
  int32_t& check = checkOf(side);
  const int32_t before = check;
  check -= count;
  if (check >= 0) return 0;
  // Only what this step took beyond what was left goes back: a check count that was
  // already below 0 owes the wallet nothing more.
  const int32_t refund = std::min(count, -check + std::min(before, 0));
  if (refund <= 0) return 0;
  if (GameController* gc = hub()) gc->walletAdd(sides()[size_t(side)].currency, refund);
  return refund;
}

void PayTarget::credit(int side, int32_t count) {
  int32_t& remaining = remainingOf(side);
  remaining -= count;
  store().setInt(keys::indexed(sides()[size_t(side)].remainingKey, targetIndex()), remaining);
  // Both sides must be down to 0. An overshooting step may leave a count negative, hence the
  // comparison with <=.
  if (remainingOf(0) <= 0 && remainingOf(1) <= 0) allPaid();
  refreshLabels();
}

void PayTarget::tokenThrown(int side, int32_t cost) {
  const std::string key = ledgerKey(side);
  store().setInt(key, store().getInt(key, 0) + cost);
}

void PayTarget::tokenLanded(int side, int32_t cost) {
  const std::string key = ledgerKey(side);
  store().setInt(key, store().getInt(key, 0) - cost);
  credit(side, cost);
}

// Works on the store alone, as the counts in memory are not restored yet. With 30 saved as
// remaining and 30 in the ledger, it stores 0, clears the ledger and writes the finished key,
// which loading then finds.
void PayTarget::settleLedger() {
  bool credited = false;
  std::array<int32_t, kSides> remaining{};
  for (int side = 0; side < kSides; ++side) {
    remaining[size_t(side)] = restoresSide(side) ? savedRemaining(side) : 0;
    const std::string key = ledgerKey(side);
    const int32_t inFlight = store().getInt(key, 0);
    if (inFlight == 0) continue;
    remaining[size_t(side)] -= inFlight;
    store().setInt(keys::indexed(sides()[size_t(side)].remainingKey, targetIndex()), remaining[size_t(side)]);
    store().setInt(key, 0);
    credited = true;
  }
  const std::string done = keys::indexed(finishedKey(), targetIndex());
  if (credited && remaining[0] <= 0 && remaining[1] <= 0 && !store().hasKey(done)) store().setInt(done, 1);
}

void PayTarget::startPaying() {
  GameController* gc = hub();
  if (!gc) return;
  for (int side = 0; side < kSides; ++side) {
    if (!paysIn(side)) continue;
    // Integer division: 250 left gives a step of 12. The step belongs to the currency, not the
    // target, so the latest stay sets it for all.
    const PaySide& s = sides()[size_t(side)];
    // Below 20 the step stays as an earlier stay (or the scene) left it.
    if (remainingOf(side) >= kStepsPerPrice) paymentStep(*gc, s.currency) = remainingOf(side) / kStepsPerPrice;
    // One routine per side, however the stay began.
    stopRoutines(s.routine);
    startRoutine(std::string(s.routine), PayIE(side));
  }
}

void PayTarget::stopPaying() {
  for (int side = 0; side < kSides; ++side)
    if (paysIn(side)) stopRoutines(sides()[size_t(side)].routine);
}

eng::Routine PayTarget::PayIE(int side) {
  float interval = kFirstInterval;
  for (;;) {
    if (checkOf(side) >= 1) chargeThroughHub(side);
    co_await eng::WaitSeconds(interval);
    // The interval shrinks from 0.25 s and stays at about 0.105 s after 17 steps, because the next
    // value, about 0.099, is under the floor. It is local, so a new stay starts slowly again. The
    // loop ends only when its routine is stopped.
    const float next = interval * kQuickening;
    if (next > kShortestInterval) interval = next;
    afterPayingWait(side);
  }
}

}  // namespace game
