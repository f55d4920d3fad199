/*
 * Builds the label texts of an upgrade row from plain numbers, keeping no state.
 */
#include "economy/upgrade_text.h"

#include <charconv>
#include <cstdlib>

#include "core/amount_text.h"

namespace game::upgrade {

std::string levelText(int32_t level) { return "Level " + std::to_string(level); }

std::string costText(int32_t cost) { return compactAmountText(cost); }

// The limits are exclusive and tested from the largest down: 10,000 gives 51 and 10,001 gives 49.
std::optional<float> costFontSize(int32_t cost) {
  if (cost > 100'000) return 40.0f;
  if (cost > 10'000) return 49.0f;
  if (cost > 1000) return 51.0f;
  return std::nullopt;
}

std::string generalNumber(float value) {
  // to_chars ignores the locale; its general form is printf's %.7g.
  char buf[48];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::general, 7);
  if (ec != std::errc()) return "0";
  std::string text(buf, end);
  // The exponent as the counters' format writes it: "E+07", "E-05".
  if (const size_t e = text.find('e'); e != std::string::npos) {
    // Skips the letter and its sign, so "1.234568e+07" leaves "07"; the sign is put back from
    // text[e + 1].
    std::string exponent = text.substr(e + 2);
    if (exponent.size() < 2) exponent.insert(0, "0");
    text = text.substr(0, e) + "E" + text[e + 1] + exponent;
  }
  return text;
}

std::string descriptionText(float value, float next) {
  const std::string head = "Increase from\n";
  // Both values must reach 1000, otherwise both stay plain, so the two sides of the sentence share
  // one unit.
  if (value >= 1000 && next >= 1000)
    return head + formatOneDecimal(value / 1000.0f) + "K to <color=#00ff00ff>" + formatOneDecimal(next / 1000.0f) +
           "K</color>";
  return head + generalNumber(value) + " to <color=#00ff00ff>" + generalNumber(next) + "</color>";
}

}  // namespace game::upgrade
