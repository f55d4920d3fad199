#include "platform/content/detail/suggest.h"

#include <algorithm>
#include <cctype>

namespace eng::content {

namespace {

char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Edit distance, case-insensitive; gives up (returns limit + 1) once past `limit`.
size_t distance(std::string_view a, std::string_view b, size_t limit) {
  if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = up;
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

}  // namespace

std::string didYouMean(std::string_view given, const std::vector<std::string_view>& known) {
  // Short names get one edit, longer ones two: "Hit" is not a typo of "Pit".
  const size_t limit = given.size() <= 4 ? 1 : 2;
  std::string_view best;
  size_t bestDistance = limit + 1;
  for (std::string_view k : known) {
    const size_t d = distance(given, k, limit);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  if (bestDistance > limit) return {};
  return " (did you mean \"" + std::string(best) + "\"?)";
}

}  // namespace eng::content
