/*
 * Keeps typed values in a sorted map and answers reads through find() and storedOr(). A commit
 * copies nothing: it only counts, and only while no failure is set.
 */
#include "platform/store/memory_store.h"

namespace eng {

bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

const StoreValue* MemoryStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int32_t MemoryStore::getInt(std::string_view key, int32_t fallback) const { return storedOr(find(key), fallback); }
float MemoryStore::getFloat(std::string_view key, float fallback) const { return storedOr(find(key), fallback); }

// Replaces the whole variant, type included: after setInt("a", 1) and setFloat("a", 2),
// getInt("a", 7) answers 7.
void MemoryStore::setInt(std::string_view key, int32_t value) { values_.insert_or_assign(std::string(key), value); }
void MemoryStore::setFloat(std::string_view key, float value) { values_.insert_or_assign(std::string(key), value); }

void MemoryStore::commitFrame() {
  if (failure_.empty()) ++commits_;
}

// The map's own order supplies the sorting by key that the interface promises.
std::vector<StoreEntry> MemoryStore::entries() const {
  std::vector<StoreEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

}  // namespace eng
