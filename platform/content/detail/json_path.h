#pragma once
// Internal to platform/content: a JSON path spelled out only when an error needs it. Most
// values a scene file holds are sound, and making each one's path as text would cost more
// than reading the value.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/content/detail/scene_plan.h"

namespace eng::content {

// A path already made, or a key or an index under another path. It points at what it was
// made from, so it lives no longer than a call: pass it down, never keep it.
class JsonPath {
 public:
  JsonPath(const std::string& made) : made_(made) {}  // NOLINT: every made path is one
  explicit JsonPath(std::string_view made) : made_(made) {}
  JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key), isKey_(true) {}
  JsonPath(const JsonPath& parent, size_t index) : parent_(&parent), index_(index) {}

  std::string str() const {
    if (!parent_) return std::string(made_);
    return isKey_ ? pointerJoin(parent_->str(), key_) : pointerJoin(parent_->str(), index_);
  }

 private:
  std::string_view made_;
  const JsonPath* parent_ = nullptr;
  std::string_view key_;
  size_t index_ = 0;
  bool isKey_ = false;
};

}  // namespace eng::content
