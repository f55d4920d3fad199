/*
 * Decides which addresses may be opened: the scheme and the characters are checked, not the host.
 */
#include "platform/services/os_services.h"

#include <cctype>
#include <string>

#include "platform/services/log.h"

namespace eng {

bool isSafeWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  size_t rest;
  if (startsWith("https://"))
    rest = 8;
  else if (startsWith("http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest) return false;
  for (char ch : url) {
    // Unsigned, or UTF-8 bytes could turn negative and be refused as controls.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool admitWebAddress(std::string_view url, Log* log) {
  if (isSafeWebAddress(url)) return true;
  if (log) log->warn("refused to open a web page that is not an http(s) address: " + std::string(url));
  return false;
}

bool FakeOs::openWebPage(std::string_view url) {
  if (!isSafeWebAddress(url)) return false;
  opened_.emplace_back(url);
  return true;
}

}  // namespace eng
