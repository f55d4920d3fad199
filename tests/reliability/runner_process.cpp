/*
 * Starts a program with posix_spawn and handles its input, output and end. RunnerProcess keeps the
 * child in conversation over two pipes: send writes a line, readLine collects an answer, and
 * finish closes the input and reaps the child. runToEnd instead connects files to the child and
 * polls until it exits or its time is up. In both, a child that was started is also waited for, so
 * none is left as a zombie.
 */
#include "runner_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace reliability {
namespace {

// The pointers borrow from `args`, which must outlive the spawn call. The closing null marks the
// end of the list.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

RunnerProcess::RunnerProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile) {
  int in[2], out[2];
  // O_CLOEXEC keeps these ends out of other children; the copies made by dup2 on 0 and 1 lose the
  // flag and stay open. An early return leaves pid_ at -1, so started() is false.
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto argv = argvOf(args);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends, or readLine would never see the end of the output.
  close(in[0]);
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
}

RunnerProcess::~RunnerProcess() {
  if (pid_ > 0) finish(true);
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

// A pipe may take only part of the text, hence the loop. A child that is gone shows up as a failed
// write only while SIGPIPE is ignored; otherwise the signal would end this process.
bool RunnerProcess::send(const std::string& line) {
  const std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::optional<std::string> RunnerProcess::readLine(int timeoutMs) {
  for (;;) {
    // Text past the line break stays in buffer_ for the next call, so one read may serve several
    // answers.
    if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    pollfd p{out_, POLLIN, 0};
    // The timeout applies to each wait for data, not to the line as a whole.
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, size_t(n));
  }
}

int RunnerProcess::finish(bool kill) {
  if (pid_ <= 0) return -1;
  if (kill) ::kill(pid_, SIGKILL);
  // Closed before the wait, so that a child reading its input to the end can finish.
  if (in_ >= 0) {
    close(in_);
    in_ = -1;
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the number may be given to another process, so it is forgotten and a second
  // finish returns -1.
  pid_ = -1;
  return status;
}

int runToEnd(const std::vector<std::string>& args, const std::filesystem::path& input,
             const std::filesystem::path& output, const std::filesystem::path& errors, int timeoutMs) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto argv = argvOf(args);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // -2 marks a child that never started, apart from -1 for one that ran out of time.
  if (spawned != 0) return -2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child; its status is dropped in favour of -1.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace reliability
