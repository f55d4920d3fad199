#pragma once
#include <cstdint>

#include "core/wallet.h"

namespace game {

class GameController;

// The hub's payment step of one currency (CostZaRaz_D, _B, _O, _E), shared by every site
// and tile that takes it.
int32_t& paymentStep(GameController& gc, Currency c);

// One charge of a step from a wallet towards the side of a target that takes `c`: the
// whole step when the wallet holds it, else a single unit, nothing when it is empty.
// The four charge operations of the hub are this with their own target and currency.
class PayTarget;
void chargePaymentStep(GameController& gc, PayTarget* target, Currency c);

}  // namespace game
