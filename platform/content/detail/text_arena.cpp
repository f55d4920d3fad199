/*
 * Copies texts into heap blocks and hands out views of the copies. Both keep functions work out
 * the exact size first, take that many characters from room, then fill them. Nothing is released
 * singly: blocks go when the arena is destroyed or assigned over.
 */
#include "platform/content/detail/text_arena.h"

#include <cstring>
#include <utility>

namespace eng::content {

// The source is left with no room, so its next text starts a new block instead of writing into one
// it gave away.
TextArena::TextArena(TextArena&& other) noexcept
    : blocks_(std::move(other.blocks_)), free_(std::exchange(other.free_, nullptr)),
      left_(std::exchange(other.left_, 0)) {
  other.blocks_.clear();
}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
  if (this != &other) {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    free_ = std::exchange(other.free_, nullptr);
    left_ = std::exchange(other.left_, 0);
  }
  return *this;
}

char* TextArena::room(size_t bytes) {
  if (bytes > left_) {
    // A text longer than a block gets a block of its own; the current block keeps its rest.
    if (bytes >= kBlockBytes) {
      // free_ and left_ stay as they are, and growing blocks_ moves only the owning pointers, so
      // earlier views stay valid.
      blocks_.push_back(std::unique_ptr<char[]>(new char[bytes]));
      return blocks_.back().get();
    }
    blocks_.push_back(std::unique_ptr<char[]>(new char[kBlockBytes]));
    free_ = blocks_.back().get();
    left_ = kBlockBytes;
  }
  char* at = free_;
  free_ += bytes;
  left_ -= bytes;
  return at;
}

std::string_view TextArena::keep(std::string_view text) {
  if (text.empty()) return {};
  char* at = room(text.size());
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

std::string_view TextArena::keepJoined(std::string_view base, std::string_view key) {
  size_t escapes = 0;
  for (char c : key) escapes += c == '~' || c == '/';
  // Base "/x" and key "a/b" need 2 + 1 + 3 + 1 = 7 characters: "/x/a~1b".
  const size_t size = base.size() + 1 + key.size() + escapes;
  char* const at = room(size);
  char* out = at;
  if (!base.empty()) std::memcpy(out, base.data(), base.size());
  out += base.size();
  *out++ = '/';
  for (char c : key) {
    if (c == '~' || c == '/') {
      *out++ = '~';
      *out++ = c == '~' ? '0' : '1';
    } else {
      *out++ = c;
    }
  }
  return {at, size};
}

}  // namespace eng::content
