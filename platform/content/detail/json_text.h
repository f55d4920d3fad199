#pragma once
// Internal to platform/content: the only place JSON types appear in a header.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/detail/scene_plan.h"

namespace eng::content {

// JSON deeper than this is refused before anything walks it (walks recurse).
inline constexpr int kMaxJsonDepth = 256;
// A file with more values than this (every number, string, array and object counts) is
// refused as it is read: the main scene holds under twenty thousand.
inline constexpr size_t kMaxJsonValues = 4'000'000;

// Parses the text. Malformed JSON, nesting deeper than kMaxJsonDepth and more than
// kMaxJsonValues values are errors that leave nothing to read (nullopt); a key given twice in one object is an error too, but the
// value is returned (with the last of the two) so that the rest is still checked.
std::optional<nlohmann::json> parseSceneJson(std::string_view text, ErrorList& errors);

// "a string", "an array", ... for messages.
const char* jsonKindName(const nlohmann::json& j);

}  // namespace eng::content
