// GameController: the exchange, one mechanism for both kinds (exchange/exchange_run.cpp);
// these are its named entry points.
#include "core/game_controller.h"
#include "exchange/exchange_kind.h"
#include "exchange/exchange_run.h"

namespace game {

void GameController::ObmenStart(int32_t Koef) { exchange::start(*this, kMoneyToBitcoin, Koef); }
void GameController::ObmenStart2(int32_t Koef) { exchange::start(*this, kOreToEfir, Koef); }
// Each stop names its own kind's routines only, although both kinds share ObmenKoef, the screens
// and the coin template.
void GameController::ObmenStop() { exchange::stop(*this, kMoneyToBitcoin); }
void GameController::ObmenStop2() { exchange::stop(*this, kOreToEfir); }
// These wrap the same coroutines that the exchange code starts under the names held in each kind.
// Stopping works by those names, so both places must keep using the same ones.
eng::Routine GameController::ObmenIE() { return exchange::ticks(*this, kMoneyToBitcoin); }
eng::Routine GameController::ObmenIE2() { return exchange::ticks(*this, kOreToEfir); }
eng::Routine GameController::ObmenVisualIE() { return exchange::coins(*this, kMoneyToBitcoin); }
eng::Routine GameController::ObmenVisualIE2() { return exchange::coins(*this, kOreToEfir); }

void GameController::describeExchange(eng::TypeBuilder<GameController>& t) {
  // ObmenKoef is read anew at every tick, so a change takes effect during a run. The delays and
  // the counter speed are only copies of the routines' local variables; writing them does not
  // alter a running exchange.
  t.field("ObmenKoef", &GameController::ObmenKoef)
      .field("EkranOn", &GameController::EkranOn)
      .field("EkranOff", &GameController::EkranOff)
      .field("Coin", &GameController::Coin)
      .field("ExchangeRunning", &GameController::ExchangeRunning)
      .field("ExchangeTickDelay", &GameController::ExchangeTickDelay)
      .field("ExchangeCoinDelay", &GameController::ExchangeCoinDelay)
      .field("ExchangeCounterSpeed", &GameController::ExchangeCounterSpeed);
  t.method("ObmenStart", &GameController::ObmenStart)
      .method("ObmenStart2", &GameController::ObmenStart2)
      .method("ObmenStop", &GameController::ObmenStop)
      .method("ObmenStop2", &GameController::ObmenStop2);
}

}  // namespace game
