#pragma once
#include <cstdint>

#include "exchange/exchange_kind.h"
#include "platform/time/routine.h"

namespace game {
class GameController;
}

namespace game::exchange {

// The hub's exchange, written once for both kinds; the hub's Obmen* operations are
// one-line entry points into these.

// The worker arrived on an exchanger of this kind with scale `koef`.
void start(GameController& gc, const ExchangeKind& kind, int32_t koef);
// The worker left: both routines stop, the idle screen shows, the counters go back to speed 1.
void stop(GameController& gc, const ExchangeKind& kind);

// The ticks: at once, then after a delay that shrinks each tick. Each tick is one frame's
// change of both wallets, so the store commits both or neither.
eng::Routine ticks(GameController& gc, const ExchangeKind& kind);
// The flying coins and the quickening counters of the pair.
eng::Routine coins(GameController& gc, const ExchangeKind& kind);

}  // namespace game::exchange
