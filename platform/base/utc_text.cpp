/*
 * Formats a moment as UTC text; a result over 63 characters comes back empty.
 */
#include "platform/base/utc_text.h"

namespace eng {

std::string utcText(std::time_t moment, const char* format) {
  std::tm utc{};
  gmtime_r(&moment, &utc);
  char text[64];
  const size_t written = std::strftime(text, sizeof text, format, &utc);
  return std::string(text, written);
}

}  // namespace eng
