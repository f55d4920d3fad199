#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

enum class Currency { Money, Bitcoin, Ore, Efir };
inline constexpr size_t kCurrencyCount = 4;

// The names one currency's wallet goes by: its store key and its bump routine.
struct WalletNames {
  std::string_view key;      // store key
  std::string_view routine;  // bump routine
};

inline constexpr std::array<WalletNames, kCurrencyCount> kWalletNames{{
    {"MoneyInt", "MoneyIE"},
    {"BitcoinInt", "BitcoinIE"},
    {"OreInt", "OreIE"},
    {"EfirInt", "EfirIE"},
}};

}  // namespace game
