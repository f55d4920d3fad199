#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

// A stored value keeps its type: reading it as the other type answers the fallback.
using StoreValue = std::variant<int32_t, float>;

// "int" or "float", as the headless runner and the save file write it.
inline const char* storeTypeName(const StoreValue& value) {
  return std::holds_alternative<int32_t>(value) ? "int" : "float";
}

// The read rule of every store: a missing key (null), or one stored with the other
// type, answers the fallback.
template <class T>
T storedOr(const StoreValue* stored, T fallback) {
  if (stored)
    if (const T* v = std::get_if<T>(stored)) return *v;
  return fallback;
}

struct StoreEntry {
  std::string key;
  StoreValue value;
};

// Integers and floats under text keys. Every write lands in memory at once;
// commitFrame() makes the frame's writes durable as one unit, save() does so now.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual bool hasKey(std::string_view key) const = 0;
  // A missing key, or one stored with the other type, answers `fallback`.
  virtual int32_t getInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
  // A write replaces the key's value and its type.
  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;

  // Every key with its type and value, sorted by key.
  virtual std::vector<StoreEntry> entries() const = 0;

  // End of a frame: write everything changed since the last commit in one transaction.
  // A commit that fails keeps its changes for the next one.
  virtual void commitFrame() = 0;
  // Pause, resume and quit: commit at once.
  virtual void save() { commitFrame(); }
  // Why the last commit (or save) did not reach the disk, such as a full disk; empty when
  // it did. Whoever answers for a save reads it afterwards rather than assume success.
  virtual std::string commitError() const { return {}; }
};

}  // namespace eng
