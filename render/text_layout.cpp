/*
 * Cuts coloured runs into tokens, packs them greedily into lines, then places the lines in the
 * box. LineBuilder appends straight to the block's lines, and its pen decides when the next word
 * must wrap. Alignment comes last because it needs the final line count and each line's trimmed
 * width.
 */
#include "render/text_layout.h"

namespace eng::render {

namespace {

// A word or a run of spaces, with its colour; newlines are their own tokens.
struct Token {
  std::string text;
  Color color;
  bool space = false;
  bool newline = false;
};

// A token never spans two runs, so a word in two colours becomes two tokens and a line may break
// between them.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> out;
  for (const auto& run : runs) {
    size_t i = 0;
    const std::string& s = run.text;
    while (i < s.size()) {
      if (s[i] == '\n') {
        out.push_back({"", run.color, false, true});
        ++i;
        continue;
      }
      const bool space = s[i] == ' ';
      size_t j = i;
      while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
      out.push_back({s.substr(i, j - i), run.color, space, false});
      i = j;
    }
  }
  return out;
}

struct LineBuilder {
  std::vector<PlacedLine>& lines;
  const MeasureText& measure;
  PlacedLine current;
  float pen = 0;

  void add(const Token& t, float width) {
    auto& runs = current.runs;
    // Same colour as the last piece: one run, so kerning across pieces is kept.
    if (!runs.empty() && runs.back().color == t.color) {
      runs.back().text += t.text;
      runs.back().width = measure(runs.back().text);
    } else {
      runs.push_back({t.text, t.color, pen, width});
    }
    // Taken from the run's end, since a merged run is measured anew and can differ from the sum of
    // its tokens.
    pen = runs.back().x + runs.back().width;
  }
  void finish() {
    // Trailing spaces take no room at the end of a line.
    while (!current.runs.empty()) {
      auto& last = current.runs.back();
      const size_t keep = last.text.find_last_not_of(' ');
      if (keep == std::string::npos) {
        // A run of nothing but spaces goes whole, then the run before it is trimmed in turn. A
        // line left without runs is still pushed, so blank lines keep their height.
        current.runs.pop_back();
        continue;
      }
      if (keep + 1 < last.text.size()) {
        last.text.resize(keep + 1);
        last.width = measure(last.text);
      }
      break;
    }
    current.width = current.runs.empty() ? 0 : current.runs.back().x + current.runs.back().width;
    lines.push_back(std::move(current));
    current = {};
    pen = 0;
  }
};

}  // namespace

TextBlock layoutText(const std::vector<TextRun>& runs, Vec2 boxSize, float lineHeight, TextAlignment alignment,
                     const MeasureText& measure) {
  TextBlock block;
  LineBuilder line{block.lines, measure, {}, 0};
  const std::vector<Token> tokens = tokenize(runs);
  bool any = false;
  for (const Token& t : tokens) {
    any = true;
    if (t.newline) {
      line.finish();
      continue;
    }
    const float w = measure(t.text);
    if (t.space) {
      if (!line.current.runs.empty()) line.add(t, w);  // no spaces at the start of a wrapped line
      continue;
    }
    // Half a pixel of slack absorbs rounding: in a box 100 wide with the pen at 60, a word of 40.4
    // stays and one of 40.6 wraps. Without the check for runs, an overlong word would leave an
    // empty line above it.
    if (!line.current.runs.empty() && line.pen + w > boxSize.x + 0.5f) line.finish();
    line.add(t, w);
  }
  // Text ending in a newline gets an empty last line: "a\n" makes two.
  if (any) line.finish();

  block.height = lineHeight * float(block.lines.size());
  float top = 0;
  switch (alignment.vertical) {
    case VerticalAlign::Top: top = 0; break;
    case VerticalAlign::Middle: top = (boxSize.y - block.height) * 0.5f; break;
    case VerticalAlign::Bottom: top = boxSize.y - block.height; break;
  }
  for (size_t i = 0; i < block.lines.size(); ++i) {
    PlacedLine& l = block.lines[i];
    l.y = top + lineHeight * float(i);
    float shift = 0;
    switch (alignment.horizontal) {
      case HorizontalAlign::Left: shift = 0; break;
      case HorizontalAlign::Center: shift = (boxSize.x - l.width) * 0.5f; break;
      case HorizontalAlign::Right: shift = boxSize.x - l.width; break;
    }
    for (auto& r : l.runs) r.x += shift;
  }
  return block;
}

}  // namespace eng::render
