/*
 * Checks catalogueProblem against a table of save keys, each paired with a stored value. An empty
 * answer means that the key is known and the value has the type it is stored with.
 */
#include "core/save_key_catalogue.h"

#include <gtest/gtest.h>

namespace game::keys {
namespace {

TEST(SaveKeyCatalogue, KnowsEveryKeyOfTheGameAndItsType) {
  const eng::StoreValue i = int32_t(1), f = 1.0f;
  // An index must be a plain decimal integer: -1 passes for Passive_Value_, while a missing index,
  // 04, +4, -0, a trailing space and 99999999999, which is past 32 bits, are refused. Names match
  // by exact case, and a fixed key such as MoneyInt takes no index.
  const struct {
    const char* key;
    eng::StoreValue value;
    bool fits;
  } cases[] = {
      {"MoneyInt", i, true},       {"EfirInt", i, true},          {"Sound", i, true},
      {"JoyStick_HiddenBySequence", i, true},                     {"ConsentAccept", i, true},
      {"MoneyInt", f, false},      {"Sound", f, false},           {"MoneyInt0", i, false},
      {"Prefs_Build_Unlock_0", i, true},                          {"BuildOpenCount_Dollar_12", i, true},
      {"PlitkaOpenCount_E_3", i, true},                           {"PlitkaInFlight_B_7", i, true},
      {"Passive_Value_2", f, true},  {"Passive_Value_2", i, false}, {"Passive_Value_-1", f, true},
      {"Upgrade_Level_4", i, true},  {"Upgrade_Value_4", f, true},  {"Upgrade_Cost_4", f, false},
      {"Upgrade_Level_", i, false},  {"Upgrade_Level_04", i, false}, {"Upgrade_Level_+4", i, false},
      {"Upgrade_Level_4 ", i, false}, {"Upgrade_Level_99999999999", i, false}, {"Upgrade_Level_-0", i, false},
      {"", i, false},              {"moneyint", i, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(catalogueProblem({c.key, c.value}).empty(), c.fits)
        << c.key << " as " << eng::storeTypeName(c.value) << ": " << catalogueProblem({c.key, c.value});
}

}  // namespace
}  // namespace game::keys
