#pragma once
// A program started as a child process for tests and test tools: its standard input and
// output either on pipes we hold or on files, its errors in a file. No test framework here,
// so tools outside the unit tests can use it too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace eng::test {

class SpawnedProcess {
 public:
  struct Streams {
    std::filesystem::path input{};   // empty: a pipe written with `write`
    std::filesystem::path output{};  // empty: a pipe read with `readLine`
    std::filesystem::path errors = "/dev/null";
    bool appendErrors = false;
  };

  // Starts `args` (args[0] the executable's path).
  SpawnedProcess(const std::vector<std::string>& args, const Streams& streams) {
    // Close-on-exec, so that children started side by side do not hold each other's pipes open.
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (streams.input.empty() && pipe2(in, O_CLOEXEC) != 0) return;
    if (streams.output.empty() && pipe2(out, O_CLOEXEC) != 0) {
      closeBoth(in);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.input.empty())
      posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    else
      posix_spawn_file_actions_addopen(&actions, 0, streams.input.c_str(), O_RDONLY, 0);
    if (streams.output.empty())
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, streams.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, streams.errors.c_str(),
                                     O_WRONLY | O_CREAT | (streams.appendErrors ? O_APPEND : O_TRUNC), 0644);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (args.empty() || posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (in[0] >= 0) close(in[0]);
    if (out[1] >= 0) close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~SpawnedProcess() {
    if (pid_ > 0 && !ended()) {
      kill();
      wait();
    }
    closeInput();
    if (fromChild_ >= 0) close(fromChild_);
  }
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // All of `text` onto its input; false once it no longer reads (ignore SIGPIPE to see that).
  bool write(std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(toChild_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }
  // The end of its input, as the end of a file.
  void closeInput() {
    if (toChild_ >= 0) close(toChild_);
    toChild_ = -1;
  }
  // The next line of its output; nothing once it has ended or after `timeoutMs`.
  std::optional<std::string> readLine(int timeoutMs = 60000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fromChild_, POLLIN, 0};
      const int ready = poll(&p, 1, int(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return std::nullopt;
      char chunk[65536];
      const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      buffered_.append(chunk, size_t(n));
    }
  }

  void kill() {
    if (pid_ > 0 && !waited_) ::kill(pid_, SIGKILL);
  }
  // The wait status, once it has ended.
  int wait() {
    while (pid_ > 0 && !waited_) {
      if (waitpid(pid_, &status_, 0) == pid_) waited_ = true;
      else if (errno != EINTR) break;
    }
    return status_;
  }
  // Whether it has ended by now, without waiting.
  bool ended() {
    if (pid_ > 0 && !waited_ && waitpid(pid_, &status_, WNOHANG) == pid_) waited_ = true;
    return waited_;
  }
  // The wait status if it ends before `deadline`; otherwise it is left running.
  std::optional<int> waitUntil(std::chrono::steady_clock::time_point deadline) {
    while (!ended()) {
      if (pid_ <= 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return status_;
  }
  std::optional<int> waitFor(int timeoutMs) {
    return waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
  }

 private:
  static void closeBoth(int fds[2]) {
    for (int i = 0; i < 2; ++i)
      if (fds[i] >= 0) close(fds[i]);
  }

  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  std::string buffered_;
  bool waited_ = false;
  int status_ = 0;
};

// Runs `args` from `input` to its end with its output and errors in files: the wait status,
// -1 when it outlived `timeoutMs` (it is killed then), -2 when it could not start.
inline int runToEnd(const std::vector<std::string>& args, const std::filesystem::path& input,
                    const std::filesystem::path& output, const std::filesystem::path& errors, int timeoutMs) {
  SpawnedProcess p(args, {.input = input, .output = output, .errors = errors});
  if (!p.started()) return -2;
  if (const auto status = p.waitFor(timeoutMs)) return *status;
  p.kill();
  p.wait();
  return -1;
}

}  // namespace eng::test
