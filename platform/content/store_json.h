#pragma once
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/store/settings_store.h"

namespace eng {

// Reads a store written out as JSON, in the shape of the headless runner's `store` answer:
//   {"keys": {"MoneyInt": {"type": "int", "value": 110}, "Passive_Value_0": {"type": "float", "value": 2.5}}}
// An "int" holds a whole number within 32 bits, a "float" any number within a float's
// range (or null: not a number). Nothing else may appear, no key twice; the error says
// where the text stops fitting. Entries come in the file's order.
Result<std::vector<StoreEntry>> readStoreJson(std::string_view text);

}  // namespace eng
