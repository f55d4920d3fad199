#pragma once
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace protocol {

// One line, as the protocol answers; or one key a line, for people to read.
enum class StoreJsonLayout { OneLine, KeyALine };

// Every entry of a store, as the `store` command answers and an exported save holds:
// {"keys":{"MoneyInt":{"type":"int","value":110},...}} (platform/content/store_json.h reads it back).
std::string storeEntriesJson(const std::vector<eng::StoreEntry>& entries,
                             StoreJsonLayout layout = StoreJsonLayout::OneLine);

}  // namespace protocol
