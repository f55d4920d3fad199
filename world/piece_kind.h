#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/wallet.h"

namespace game {

// One kind of drop piece a tree or stone throws out: the tag it hangs and falls with,
// the tag the magnet gives it once caught (so it is never caught twice), and what it
// credits on arrival.
struct PieceKind {
  std::string_view tag;
  std::string_view caughtTag;
  Currency currency;
  int32_t value;
};

inline constexpr std::array<PieceKind, 4> kPieceKinds{{
    {"Dollar", "Dollar_D", Currency::Money, 1},
    {"Dollar_2", "Dollar_2_D", Currency::Money, 7},
    {"Ore", "Ore_D", Currency::Ore, 1},
    {"Ore_2", "Ore_2_D", Currency::Ore, 7},
}};

// The kind whose free (not yet caught) tag is `tag`, or null.
inline const PieceKind* pieceKindOfTag(std::string_view tag) {
  for (const PieceKind& k : kPieceKinds)
    if (k.tag == tag) return &k;
  return nullptr;
}

// The kind whose caught tag is `tag`, or null.
inline const PieceKind* pieceKindOfCaughtTag(std::string_view tag) {
  for (const PieceKind& k : kPieceKinds)
    if (k.caughtTag == tag) return &k;
  return nullptr;
}

}  // namespace game
