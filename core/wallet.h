#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/save_keys.h"

namespace game {

enum class Currency { Money, Bitcoin, Ore, Efir };
inline constexpr size_t kCurrencyCount = 4;

// The names one currency's wallet goes by. Its balance field on the hub is named as its
// save key ("MoneyInt" in both).
struct WalletNames {
  std::string_view name;     // the currency, as reports name it
  std::string_view key;      // save key, and the hub's balance field
  std::string_view routine;  // bump routine
};

// Indexed by Currency.
inline constexpr std::array<WalletNames, kCurrencyCount> kWalletNames{{
    {"Money", keys::MoneyInt, "MoneyIE"},
    {"Bitcoin", keys::BitcoinInt, "BitcoinIE"},
    {"Ore", keys::OreInt, "OreIE"},
    {"Efir", keys::EfirInt, "EfirIE"},
}};

}  // namespace game
