/*
 * Checks one store entry against a table of save keys and returns the mismatch in words, or an
 * empty string when it fits. catalogueProblem asks kindOf for the type that belongs to the key,
 * and kindOf walks the table, leaving the tail of an indexed key to isIndex. It keeps no state,
 * and only the type of a value is compared.
 */
#include "core/save_key_catalogue.h"

#include <charconv>
#include <optional>

#include "core/save_keys.h"

namespace game::keys {
namespace {

enum class Kind { Int, Float };

struct CatalogueRow {
  std::string_view key;  // the whole key, or the prefix of an indexed one
  bool indexed;
  Kind kind;
};

// A key without a row here is reported as foreign to the game, so a new entry in save_keys.h needs
// one too.
constexpr CatalogueRow kCatalogue[] = {
    {MoneyInt, false, Kind::Int},
    {BitcoinInt, false, Kind::Int},
    {OreInt, false, Kind::Int},
    {EfirInt, false, Kind::Int},
    {Sound, false, Kind::Int},
    {Vibration, false, Kind::Int},
    {JoyStick, false, Kind::Int},
    {JoyStickHiddenBySequence, false, Kind::Int},
    {ConsentAccept, false, Kind::Int},
    {PrefsBuildUnlock, true, Kind::Int},
    {BuildOpenCountDollar, true, Kind::Int},
    {BuildOpenCountOre, true, Kind::Int},
    {PrefsPlitkaUnlock, true, Kind::Int},
    {PlitkaOpenCountB, true, Kind::Int},
    {PlitkaOpenCountE, true, Kind::Int},
    {BuildInFlightDollar, true, Kind::Int},
    {BuildInFlightOre, true, Kind::Int},
    {PlitkaInFlightB, true, Kind::Int},
    {PlitkaInFlightE, true, Kind::Int},
    {PassiveValue, true, Kind::Float},
    {UpgradeLevel, true, Kind::Int},
    {UpgradeCost, true, Kind::Int},
    {UpgradeValue, true, Kind::Float},
};

// An index exactly as `indexed` writes one: no sign but a minus, no leading zeros.
bool isIndex(std::string_view text) {
  int index = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, index);
  // Printing the number back catches what parsing lets through: "007" reads as 7 and "-0" as 0,
  // and neither prints the same. A bare prefix leaves an empty tail, which fails to parse.
  return error == std::errc() && at == end && std::to_string(index) == text;
}

std::optional<Kind> kindOf(std::string_view key) {
  for (const CatalogueRow& row : kCatalogue) {
    if (!row.indexed && key == row.key) return row.kind;
    if (row.indexed && key.starts_with(row.key) && isIndex(key.substr(row.key.size()))) return row.kind;
  }
  return std::nullopt;
}

}  // namespace

std::string catalogueProblem(const eng::StoreEntry& entry) {
  const std::optional<Kind> kind = kindOf(entry.key);
  if (!kind) return "is not a key of this game";
  const bool holdsInt = std::holds_alternative<int32_t>(entry.value);
  // Example: an int under "Passive_Value_3" makes holdsInt true while the row says Float, so the
  // sides differ and the text below is built.
  if (holdsInt == (*kind == Kind::Int)) return {};
  return std::string("holds ") + (holdsInt ? "an int" : "a float") + ", but the game keeps " +
         (holdsInt ? "a float" : "an int") + " there";
}

}  // namespace game::keys
