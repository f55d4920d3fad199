#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace eng {

// One stretch of a label's text drawn in one colour.
struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

// Splits a label's text into coloured runs for the renderer. Understood:
// <color=#RRGGBBAA>...</color> and <color=#RRGGBB>...</color> (hex digits in either
// case), nested. A tag is honoured only as a matched pair; anything else that looks
// like a tag (unknown, malformed, unclosed, a stray close) stays in the text as typed.
// The label's own alpha multiplies a tag's alpha, so a fading label fades all of it.
// Adjacent runs of one colour are merged and empty runs dropped.
std::vector<TextRun> parseColorTags(std::string_view text, Color base);

// The text without the tags that parseColorTags honours (what the player reads).
std::string plainText(std::string_view text);

}  // namespace eng
