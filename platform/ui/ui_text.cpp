/*
 * Translates alignment names to horizontal and vertical pairs and back through one table, so the
 * two directions can't disagree. An unknown name yields nullopt, which leaves the caller to report
 * it.
 */
#include "platform/ui/ui_text.h"

#include <array>

namespace eng {

namespace {
struct NamedAlignment {
  std::string_view name;
  TextAlignment alignment;
};
using H = HorizontalAlign;
using V = VerticalAlign;
constexpr std::array<NamedAlignment, 9> kAlignments{{
    {"topLeft", {H::Left, V::Top}},
    {"top", {H::Center, V::Top}},
    {"topRight", {H::Right, V::Top}},
    {"left", {H::Left, V::Middle}},
    {"center", {H::Center, V::Middle}},
    {"right", {H::Right, V::Middle}},
    {"bottomLeft", {H::Left, V::Bottom}},
    {"bottom", {H::Center, V::Bottom}},
    {"bottomRight", {H::Right, V::Bottom}},
}};
}  // namespace

std::optional<TextAlignment> parseTextAlignment(std::string_view name) {
  for (const auto& a : kAlignments)
    if (a.name == name) return a.alignment;
  return std::nullopt;
}

std::string_view textAlignmentName(TextAlignment alignment) {
  for (const auto& a : kAlignments)
    if (a.alignment == alignment) return a.name;
  // The table covers all nine pairs of enumerators, so only a value outside the enums gets here.
  return "center";
}

}  // namespace eng
