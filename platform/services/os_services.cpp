#include "platform/services/os_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/services/log.h"

extern char** environ;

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
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool DesktopOs::openWebPage(std::string_view url) {
  if (!isSafeWebAddress(url)) {
    if (log_) log_->warn("refused to open a web page that is not an http(s) address: " + std::string(url));
    return false;
  }
  std::string program = "xdg-open";
  std::string arg(url);
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    if (log_) log_->warn(std::string("could not start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reap it without blocking the game: xdg-open hands over to the browser and exits.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

bool FakeOs::openWebPage(std::string_view url) {
  if (!isSafeWebAddress(url)) return false;
  opened_.emplace_back(url);
  return true;
}

}  // namespace eng
