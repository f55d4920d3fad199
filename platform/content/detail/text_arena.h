#pragma once
// Internal to platform/content: the texts of a scene's plan (JSON paths, ids), kept in a few
// large blocks instead of one allocation each. A scene's plan holds tens of thousands of
// them, and every template placed copies its body's; a view of a kept text copies for free.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace eng::content {

class TextArena {
 public:
  TextArena() = default;
  TextArena(TextArena&& other) noexcept;
  TextArena& operator=(TextArena&& other) noexcept;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // A view of a copy of `text` that lives as long as the arena (moving the arena keeps it).
  std::string_view keep(std::string_view text);
  // `base` + "/" + `key` as a JSON pointer (~ and / in the key escaped), kept.
  std::string_view keepJoined(std::string_view base, std::string_view key);

 private:
  static constexpr size_t kBlockBytes = 64 * 1024;
  char* room(size_t bytes);  // `bytes` free at the end of the last block
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // the unused end of the last block
  size_t left_ = 0;
};

}  // namespace eng::content
