#pragma once
#include <functional>
#include <string>

#include "platform/store/settings_store.h"

namespace eng {

// Why an entry may not go into a store, or empty when it may. The store knows no keys of
// its own: whoever owns the keys (the game's catalogue) hands it this check.
using StoreEntryCheck = std::function<std::string(const StoreEntry&)>;

}  // namespace eng
