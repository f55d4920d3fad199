/*
 * Goes through the whole list and gathers its faults into one message, rather than stopping at the
 * first bad entry.
 */
#include "platform/store/store_entry_check.h"

#include <set>

#include "platform/services/log_text.h"

namespace eng {
namespace {

constexpr int kNamedFaults = 5;

}  // namespace

Result<void> checkEntries(const std::vector<StoreEntry>& entries, const StoreEntryCheck& check) {
  std::string faults;
  int count = 0;
  std::set<std::string_view> seen;
  for (const StoreEntry& e : entries) {
    std::string why = check ? check(e) : std::string();
    if (why.empty() && !seen.insert(e.key).second) why = "comes twice";
    if (why.empty()) continue;
    if (++count <= kNamedFaults) faults += (faults.empty() ? "" : "; ") + ("key " + quotedForLog(e.key) + " " + why);
  }
  // With 7 faults, the first five are named and the message ends in "; and 2 more".
  if (count > kNamedFaults) faults += "; and " + std::to_string(count - kNamedFaults) + " more";
  if (count > 0) return fail(faults);
  return {};
}

}  // namespace eng
