/*
 * Walks and checks slash-separated child paths. findRelative() cuts the path at each slash and
 * lets step() resolve one segment at a time, while isValidRelativePath() looks at the form alone
 * and needs no objects.
 */
#include "platform/anim/relative_path.h"

#include <charconv>

#include "platform/scene/game_object.h"

namespace eng {

namespace {
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

GameObject* step(const GameObject& from, std::string_view segment) {
  if (allDigits(segment)) {
    size_t index = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    // A number too large for size_t ends as a missing child; it is not retried as a name.
    if (ec != std::errc() || end != segment.data() + segment.size()) return nullptr;
    return from.child(index);
  }
  return from.findChild(segment);
}
}  // namespace

GameObject* findRelative(GameObject& root, std::string_view path) {
  GameObject* current = &root;
  if (path.empty()) return current;
  size_t pos = 0;
  for (;;) {
    const size_t slash = path.find('/', pos);
    const std::string_view segment = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (segment.empty()) return nullptr;
    current = step(*current, segment);
    if (!current) return nullptr;
    if (slash == std::string_view::npos) return current;
    pos = slash + 1;
  }
}

bool isValidRelativePath(std::string_view path) {
  if (path.empty()) return true;
  size_t pos = 0;
  for (;;) {
    const size_t slash = path.find('/', pos);
    // The second test catches a trailing slash: in "a/" pos becomes 2, the path's size, with no
    // slash left to find.
    if (slash == pos || pos == path.size()) return false;  // empty segment
    if (slash == std::string_view::npos) return true;
    pos = slash + 1;
  }
}

}  // namespace eng
