#include "platform/store/store_entry_check.h"

#include <cstdio>
#include <set>

namespace eng {
namespace {

constexpr int kNamedFaults = 5;

// A key from outside, safe to show on one line.
std::string quotedKey(std::string_view key) {
  std::string out = "'";
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f || c == '\'' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out + "'";
}

}  // namespace

Result<void> checkEntries(const std::vector<StoreEntry>& entries, const StoreEntryCheck& check) {
  std::string faults;
  int count = 0;
  std::set<std::string_view> seen;
  for (const StoreEntry& e : entries) {
    std::string why = check ? check(e) : std::string();
    if (why.empty() && !seen.insert(e.key).second) why = "comes twice";
    if (why.empty()) continue;
    if (++count <= kNamedFaults) faults += (faults.empty() ? "" : "; ") + ("key " + quotedKey(e.key) + " " + why);
  }
  if (count > kNamedFaults) faults += "; and " + std::to_string(count - kNamedFaults) + " more";
  if (count > 0) return fail(faults);
  return {};
}

}  // namespace eng
