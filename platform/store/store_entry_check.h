#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/store/settings_store.h"

namespace eng {

// Why an entry may not go into a store, or empty when it may. The store knows no keys of
// its own: whoever owns the keys (the game's catalogue) hands it this check.
using StoreEntryCheck = std::function<std::string(const StoreEntry&)>;

// Every entry passes `check` and no key comes twice; otherwise the faults, each after its
// key (quoted, escaped), the first few named and the rest counted.
Result<void> checkEntries(const std::vector<StoreEntry>& entries, const StoreEntryCheck& check);

}  // namespace eng
