// The desktop opens web pages with the system's opener program.
#include "platform/services/os_services.h"

#include <spawn.h>
#include <sys/wait.h>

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

std::unique_ptr<OsServices> systemOs(Log* log) { return std::make_unique<DesktopOs>(log); }

bool DesktopOs::openWebPage(std::string_view url) {
  if (!admitWebAddress(url, log_)) return false;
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

}  // namespace eng
