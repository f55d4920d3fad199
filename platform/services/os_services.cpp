#include "platform/services/os_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/services/log.h"

extern char** environ;

namespace eng {

namespace {
// The opener hands over to the browser and exits whenever it likes; a thread of its own
// waits for it, so the game never blocks and no exited child stays a zombie.
void reapInBackground(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
}  // namespace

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
  std::string program = opener_;
  std::string arg(url);
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    if (log_) log_->warn("could not start " + opener_ + ": " + std::strerror(rc));
    return false;
  }
  reapInBackground(pid);
  return true;
}

bool FakeOs::openWebPage(std::string_view url) {
  if (!isSafeWebAddress(url)) return false;
  opened_.emplace_back(url);
  return true;
}

}  // namespace eng
