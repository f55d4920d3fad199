#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng::content {

// " (did you mean \"Speed\"?)" when one of `known` is within a couple of edits of `given`
// (case-insensitive), else "". For unknown type and field names in scene files.
std::string didYouMean(std::string_view given, const std::vector<std::string_view>& known);

}  // namespace eng::content
