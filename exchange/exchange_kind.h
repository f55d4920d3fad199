#pragma once
#include <cstdint>
#include <string_view>

#include "core/wallet.h"

namespace game {

// One kind of exchanger: what it takes and what it gives, and the names of the hub's two
// routines that run it. Both kinds run through the same code.
struct ExchangeKind {
  int32_t number;                 // 1: money into bitcoin, 2: diamonds into etcoin
  Currency source;
  Currency target;
  std::string_view exchangeRoutine;  // the ticks
  std::string_view visualRoutine;    // the flying coins and the counters' speed
  bool payingPulse;                  // the first kind runs the paying pulse while it exchanges
};

inline constexpr ExchangeKind kMoneyToBitcoin{1, Currency::Money, Currency::Bitcoin, "ObmenIE", "ObmenVisualIE", true};
inline constexpr ExchangeKind kOreToEfir{2, Currency::Ore, Currency::Efir, "ObmenIE2", "ObmenVisualIE2", false};

}  // namespace game
