#pragma once
// Internal to platform/content: a scene file's text, checked as JSON in one pass that
// notes where each array and object ends, so that readers can go straight to any value
// (a template's body, the members of an object in key order) and read it from the text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/detail/json_value.h"
#include "platform/content/detail/scene_plan.h"

namespace eng::content {

// JSON deeper than this is refused before anything walks it (walks recurse).
inline constexpr int kMaxJsonDepth = 256;
// A file with more values than this (every number, string, array and object counts) is
// refused as it is read: the main scene holds under twenty thousand.
inline constexpr size_t kMaxJsonValues = 4'000'000;

class JsonText {
 public:
  JsonValue root() const { return JsonValue(this, rootOffset_, 0); }

 private:
  friend class JsonValue;
  friend class JsonItems;
  friend class JsonTextChecker;

  // Where an array or object ends, in the order they open.
  struct Container {
    uint32_t close = 0;  // offset of its closing bracket
    uint32_t next = 0;   // index of the first container opened after it closes
    uint32_t count = 0;  // its values, or its members with repeated keys counted each time
  };

  // The first value at or after `pos`; `nextContainer` is the index it gets if it is one.
  JsonValue valueAt(uint32_t pos, uint32_t nextContainer) const;
  // The offset just past `v`; `nextContainer` moves past every container inside it.
  uint32_t endOf(JsonValue v, uint32_t& nextContainer) const;
  uint32_t skipSpace(uint32_t pos) const;
  // The string starting at `pos` (its opening quote): offset past its closing quote.
  uint32_t endOfString(uint32_t pos, bool& escaped) const;
  // A key as text: a view into the file, or its decoded form when it holds escapes.
  std::string_view keyAt(uint32_t pos, uint32_t end, bool escaped) const;

  std::string_view text_;
  uint32_t rootOffset_ = 0;
  std::vector<Container> containers_;
  std::unordered_map<uint32_t, std::string> escapedKeys_;  // by the key's offset
};

// Checks the text. Malformed JSON, nesting deeper than kMaxJsonDepth and more than
// kMaxJsonValues values are errors that leave nothing to read (null); a key given twice in
// one object is an error too, but the text is returned (its readers see the last of the
// two) so that the rest is still checked. `text` must outlive the result.
std::unique_ptr<JsonText> parseSceneJson(std::string_view text, ErrorList& errors);

// The decoded form of the JSON string starting at `text[pos]`, which a check has passed.
std::string decodeJsonString(std::string_view text, uint32_t pos);

}  // namespace eng::content
