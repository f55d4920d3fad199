#pragma once
#include <map>
#include <string>

#include "platform/store/settings_store.h"

namespace eng {

// A store that lives only in memory: tests, and the fallback when no file can be used.
class MemoryStore : public SettingsStore {
 public:
  using Value = StoreValue;

  bool hasKey(std::string_view key) const override;
  int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.0f) const override;
  void setInt(std::string_view key, int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  std::vector<StoreEntry> entries() const override;
  void commitFrame() override;
  std::string commitError() const override { return failure_; }

  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  // Commits that reached "the disk".
  int commits() const { return commits_; }
  // From now on every commit fails with `cause` (as a full disk would); empty: they work.
  void failCommits(std::string cause) { failure_ = std::move(cause); }

 private:
  const StoreValue* find(std::string_view key) const;

  std::map<std::string, Value, std::less<>> values_;
  int commits_ = 0;
  std::string failure_;
};

}  // namespace eng
