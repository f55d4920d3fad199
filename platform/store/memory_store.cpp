#include "platform/store/memory_store.h"

namespace eng {

bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemoryStore::getInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return fallback;
}

float MemoryStore::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

void MemoryStore::setInt(std::string_view key, int32_t value) { values_.insert_or_assign(std::string(key), value); }
void MemoryStore::setFloat(std::string_view key, float value) { values_.insert_or_assign(std::string(key), value); }

std::vector<StoreEntry> MemoryStore::entries() const {
  std::vector<StoreEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

}  // namespace eng
