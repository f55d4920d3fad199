#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/save_keys.h"

namespace game {

enum class Currency { Money, Bitcoin, Ore, Efir };
inline constexpr size_t kCurrencyCount = 4;

// The names one currency's wallet goes by: its store key and its bump routine.
struct WalletNames {
  std::string_view key;      // store key
  std::string_view routine;  // bump routine
};

inline constexpr std::array<WalletNames, kCurrencyCount> kWalletNames{{
    {keys::MoneyInt, "MoneyIE"},
    {keys::BitcoinInt, "BitcoinIE"},
    {keys::OreInt, "OreIE"},
    {keys::EfirInt, "EfirIE"},
}};

}  // namespace game
