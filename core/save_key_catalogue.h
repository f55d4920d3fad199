#pragma once
#include <string>

#include "platform/store/settings_store.h"

namespace game::keys {

// What the game may find under a key of its save: the key must be one of save_keys.h (a
// fixed key, or a prefix followed by an index as `indexed` writes it) holding the type the
// game keeps there. Empty when `entry` fits, else why not (without the key itself, which
// the caller quotes). Values are not judged: the game uses whatever a key holds.
std::string catalogueProblem(const eng::StoreEntry& entry);

}  // namespace game::keys
