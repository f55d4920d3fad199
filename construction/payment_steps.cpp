#include "construction/payment_steps.h"

#include <algorithm>

#include "construction/pay_target.h"
#include "construction/visual_build_sc.h"
#include "core/game_controller.h"
#include "sound/sound_names.h"

namespace game {

int32_t& paymentStep(GameController& gc, Currency c) {
  switch (c) {
    case Currency::Money: return gc.CostZaRaz_D;
    case Currency::Bitcoin: return gc.CostZaRaz_B;
    case Currency::Ore: return gc.CostZaRaz_O;
    case Currency::Efir: return gc.CostZaRaz_E;
  }
  return gc.CostZaRaz_D;
}

void chargePaymentStep(GameController& gc, PayTarget* target, Currency c) {
  if (!target) return;  // no such index in the registry
  const int side = target->sideOf(c);
  if (side < 0) return;
  const int32_t balance = gc.walletBalance(c);
  if (balance < 1) return;
  // A step set below 1 in the scene would charge nothing (or give) for ever: count it as 1.
  const int32_t step = std::max<int32_t>(paymentStep(gc, c), 1);
  const int32_t amount = balance >= step ? step : 1;
  gc.walletAdd(c, -amount);
  const int32_t refund = target->checkAndRefund(side, amount);
  if (VisualBuildSC* spawner = gc.VisSC.get())
    spawner->throwToken(*target, c, amount, amount - refund);
  else
    target->credit(side, amount);  // nothing to fly: it lands at once
  gc.LowVibr();
  gc.playSound(sound::kPayment);
}

}  // namespace game
