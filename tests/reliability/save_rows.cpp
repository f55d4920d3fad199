/*
 * Reads a save as a map from key to typed value, from the SQLite settings table or from a line of
 * store JSON, so that sameValue can compare rows of either source. The functions that take a file
 * open their own read-only connection and close it before returning, so calls share no state.
 */
#include "save_rows.h"

#include <sqlite3.h>

#include <cmath>

#include "platform/content/store_json.h"

namespace reliability {

std::optional<Rows> rowsOfFile(const std::filesystem::path& save) {
  sqlite3* db = nullptr;
  std::optional<Rows> rows;
  if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    // A file without a settings table fails here and gives nullopt, while an empty table gives an
    // empty map.
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr) == SQLITE_OK) {
      rows.emplace();
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (!key || !type) continue;
        // SQLite stores a NaN as NULL, so NULL in a non-int row is read back as NaN.
        if (std::string(type) == "int")
          (*rows)[key] = int32_t(sqlite3_column_int64(stmt, 2));
        else
          (*rows)[key] = sqlite3_column_type(stmt, 2) == SQLITE_NULL ? NAN : float(sqlite3_column_double(stmt, 2));
      }
    }
    sqlite3_finalize(stmt);
  }
  // A failed open can still leave a handle to close; closing null does nothing.
  sqlite3_close(db);
  return rows;
}

std::optional<Rows> rowsOfAnswer(const std::string& line) {
  auto entries = eng::readStoreJson(line);
  if (!entries) return std::nullopt;
  Rows rows;
  for (auto& e : *entries) rows[e.key] = e.value;
  return rows;
}

std::string integrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  } else {
    result = "cannot open";
  }
  sqlite3_close(db);
  return result;
}

bool sameValue(const eng::StoreValue& a, const eng::StoreValue& b) {
  // An int 1 and a float 1.0 differ, and std::get below relies on equal types.
  if (a.index() != b.index()) return false;
  if (auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
  const float x = std::get<float>(a), y = std::get<float>(b);
  return x == y || (std::isnan(x) && std::isnan(y));
}

}  // namespace reliability
