#pragma once
// A save as plain rows, read from the file or from a `store` answer, to compare one with another.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/store/settings_store.h"

namespace reliability {

using Rows = std::map<std::string, eng::StoreValue>;

// The rows of a save file read without changing it; nothing when it cannot be read.
std::optional<Rows> rowsOfFile(const std::filesystem::path& save);
// The rows of a `store` answer; nothing when it is not one.
std::optional<Rows> rowsOfAnswer(const std::string& line);
// "ok" when the file passes SQLite's full check, else what the check said.
std::string integrityOf(const std::filesystem::path& file);

bool sameValue(const eng::StoreValue& a, const eng::StoreValue& b);

}  // namespace reliability
