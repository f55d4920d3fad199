/*
 * Checks application keys and words the two texts a log may carry about one, neither of which
 * holds the whole key. The refusal rests on the same check as the validity test, so the two agree.
 */
#include "platform/services/ad_network.h"

namespace eng {

namespace {
bool lowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
}  // namespace

bool isWellFormedAdKey(std::string_view key) {
  if (key.size() != kAdApplicationKeyLength) return false;
  for (char c : key)
    if (!lowerHexDigit(c)) return false;
  return true;
}

std::string adKeyRefusal(std::string_view key) {
  if (isWellFormedAdKey(key)) return {};
  if (key.empty()) return "no application key is configured";
  return "the application key is refused (" + std::to_string(key.size()) +
         " characters; it must be exactly 48 lowercase hexadecimal characters)";
}

std::string adKeyHint(std::string_view key) {
  constexpr size_t kShown = 4;
  // A short key would be given away whole: nothing of it is shown then.
  if (key.size() <= 2 * kShown) return "…";
  std::string hint;
  // Stops at the first character that is not a lowercase hex digit: "12G4567890" gives "12…".
  for (size_t i = 0; i < kShown && lowerHexDigit(key[i]); ++i) hint += key[i];
  return hint + "…";
}

}  // namespace eng
