#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game::keys {

// Every key of the saved game, in one place, with its default when absent.
// Indexed keys are a prefix followed by the index in plain decimal digits.

// Wallets (int, default 0).
inline constexpr std::string_view MoneyInt = "MoneyInt";
inline constexpr std::string_view BitcoinInt = "BitcoinInt";
inline constexpr std::string_view OreInt = "OreInt";
inline constexpr std::string_view EfirInt = "EfirInt";
inline constexpr int32_t kWalletDefault = 0;

// Switches (int 0 or 1, default 1; haptics need exactly 1).
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view JoyStick = "JoyStick";
inline constexpr int32_t kSwitchDefault = 1;
// 1 while a guided camera sequence hides a joystick the player has switched on (int,
// default 0). Written in the same commit as the 0 the sequence puts under "JoyStick", so a
// game killed mid-sequence gives the player's 1 back at the next start.
inline constexpr std::string_view JoyStickHiddenBySequence = "JoyStick_HiddenBySequence";

// Consent (int): given only when present and exactly 1.
inline constexpr std::string_view ConsentAccept = "ConsentAccept";

// Build sites, by registry index.
inline constexpr std::string_view PrefsBuildUnlock = "Prefs_Build_Unlock_";            // presence
inline constexpr std::string_view BuildOpenCountDollar = "BuildOpenCount_Dollar_";     // int, default the Money price
inline constexpr std::string_view BuildOpenCountOre = "BuildOpenCount_Ore_";           // int, default the Ore price

// Tiles, by registry index.
inline constexpr std::string_view PrefsPlitkaUnlock = "Prefs_Plitka_Unlock_";          // presence
inline constexpr std::string_view PlitkaOpenCountB = "PlitkaOpenCount_B_";            // int, default the Bitcoin price
inline constexpr std::string_view PlitkaOpenCountE = "PlitkaOpenCount_E_";            // int, default the Efir price

// Payment steps in the air (int, default 0): what has been charged from a wallet towards
// a site or tile, by its registry index, and has not landed yet. Written in the same commit
// as the charge and as the landing; at start-up, before tiles and sites restore, whatever
// is left is credited to the remaining counts above (finishing the target when nothing is
// left) and set back to 0.
inline constexpr std::string_view BuildInFlightDollar = "BuildInFlight_Dollar_";
inline constexpr std::string_view BuildInFlightOre = "BuildInFlight_Ore_";
inline constexpr std::string_view PlitkaInFlightB = "PlitkaInFlight_B_";
inline constexpr std::string_view PlitkaInFlightE = "PlitkaInFlight_E_";

// Passive producers, by CustomIndex (float, default 0).
inline constexpr std::string_view PassiveValue = "Passive_Value_";

// Upgrade rows, by position in the controller's Upgrades array.
inline constexpr std::string_view UpgradeLevel = "Upgrade_Level_";  // int, default 1
inline constexpr std::string_view UpgradeCost = "Upgrade_Cost_";    // int, default the cost table at the level
inline constexpr std::string_view UpgradeValue = "Upgrade_Value_";  // float, default the value table at the level
inline constexpr int32_t kUpgradeLevelDefault = 1;

// "Prefix" + index, e.g. indexed(PrefsBuildUnlock, 12) == "Prefs_Build_Unlock_12".
inline std::string indexed(std::string_view prefix, int index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

}  // namespace game::keys
