/*
 * Maps row names to their tables and hub setters, and reads cost and value tables as if they had
 * no end. The public overloads forward to two templates, so integer costs and float values follow
 * the same rules, except that integers are held within 32 bits.
 */
#include "economy/upgrade_tables.h"
#include "platform/base/saturating.h"

#include <algorithm>

#include "core/game_controller.h"

namespace game::upgrade {

// Rows are found by exact name, so a changed spelling here leaves a scene row with its own tables
// and no target.
const std::array<RowKind, 11> kRowKinds{{
    {"Player Axe Force", &GameController::AxeLevelVoid, kOwnTables, 1},
    {"Money Magnet", &GameController::MagnetLevelVoid, kOwnTables, 1},
    {"Washer Speed", &GameController::StiralkaSpeedVoid, kOwnTables, 1},
    {"Washer Stock", &GameController::StiralkaStockVoid, kOwnTables, 1},
    {"Bitcoin Farm Speed", &GameController::FermaSpeedVoid, kSpeedTemplate, 2},
    {"Bitcoin Farm Stock", &GameController::FermaStockVoid, kStockTemplate, 2},
    {"Diamond Collector Speed", &GameController::OrePassiveSpeedVoid, kSpeedTemplate, 1},
    {"Diamond Collector Stock", &GameController::OrePassiveStockVoid, kStockTemplate, 1},
    {"Etcoin Farm Speed", &GameController::EfirSpeedVoid, kSpeedTemplate, 2},
    {"Etcoin Farm Stock", &GameController::EfirStockVoid, kStockTemplate, 2},
    {"Player Pick Force", &GameController::PickLevelVoid, kAxeTemplate, 1},
}};

const RowKind* rowKind(std::string_view name) {
  for (const RowKind& k : kRowKinds)
    if (k.name == name) return &k;
  return nullptr;
}

// The addition itself is done in 64 bits, so callers must pass terms whose sum fits there.
int32_t saturatedSum(int64_t a, int64_t b) { return eng::saturatingInt32(a + b); }

namespace {

template <class T>
T stepOf(const std::vector<T>& table) {
  if (table.size() < 2) return T(0);
  if constexpr (std::is_same_v<T, int32_t>)
    return saturatedSum(table.back(), -int64_t(table[table.size() - 2]));
  else
    return table.back() - table[table.size() - 2];
}

template <class T>
T entryOf(const std::vector<T>& table, int32_t index) {
  // An empty table has to be caught first: front() and size() - 1 below need at least one entry.
  if (table.empty()) return T(0);
  if (index < 0) return table.front();
  if (size_t(index) < table.size()) return table[size_t(index)];
  // Counts steps past the last entry. For 10, 20, 35 and index 5 it is 3, giving 35 + 3 * 15 = 80.
  // An integer step also fits 32 bits, so the product cannot overflow 64.
  const int64_t beyond = int64_t(index) - int64_t(table.size() - 1);
  if constexpr (std::is_same_v<T, int32_t>)
    return saturatedSum(table.back(), std::clamp<int64_t>(beyond * stepOf(table), INT32_MIN * 2LL, INT32_MAX * 2LL));
  else
    return table.back() + float(beyond) * stepOf(table);
}

}  // namespace

float tableEntry(const std::vector<float>& table, int32_t index) { return entryOf(table, index); }
int32_t tableEntry(const std::vector<int32_t>& table, int32_t index) { return entryOf(table, index); }
float lastStep(const std::vector<float>& table) { return stepOf(table); }
int32_t lastStep(const std::vector<int32_t>& table) { return stepOf(table); }

}  // namespace game::upgrade
