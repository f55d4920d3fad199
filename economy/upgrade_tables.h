#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

class GameController;

namespace upgrade {

// What a row's name selects: the tables it uses (its own, or copies of a template row's
// scene tables, the costs possibly doubled) and the hub's setter its value goes to.
struct RowKind {
  std::string_view name;
  void (GameController::*apply)(float);
  int templateRow;    // position in the hub's Upgrades of the row whose tables it copies; -1: its own
  int32_t costFactor; // each copied cost entry is multiplied by it
};

inline constexpr int kOwnTables = -1;
// The template rows: their positions in Upgrades are fixed.
inline constexpr int kAxeTemplate = 0;
inline constexpr int kSpeedTemplate = 2;
inline constexpr int kStockTemplate = 3;

// The eleven rows, in the order the scene lists them.
extern const std::array<RowKind, 11> kRowKinds;

// The row kind named `name`, or null for a name outside the table.
const RowKind* rowKind(std::string_view name);

// Entry `index` of a table; past its end the last step goes on (index = length gives
// last + (last - previous)), before its start entry 0 is used. An empty table gives 0.
float tableEntry(const std::vector<float>& table, int32_t index);
int32_t tableEntry(const std::vector<int32_t>& table, int32_t index);
// The last step of a table: last entry less the one before (0 for fewer than two entries).
float lastStep(const std::vector<float>& table);
int32_t lastStep(const std::vector<int32_t>& table);

// a + b held within 32 bits.
int32_t saturatedSum(int64_t a, int64_t b);

}  // namespace upgrade
}  // namespace game
