#pragma once
// The headless runner as a child process: commands in on a pipe, answers out on another,
// its log in a file. For the long reliability runs.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

class RunnerProcess {
 public:
  // Starts `args` (args[0] the executable); standard error goes to `errorFile`.
  RunnerProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile);
  ~RunnerProcess();
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // False once the child no longer reads.
  bool send(const std::string& line);
  // The next answer; nothing when the child ended or `timeoutMs` passed.
  std::optional<std::string> readLine(int timeoutMs = 60000);
  // The wait status once it has ended (killing it first when asked).
  int finish(bool kill);

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

// Runs `args` with standard input from `input` (a file), standard output into `output`
// and standard error into `errors`; the wait status, or -1 when it outlived `timeoutMs`
// (it is killed then).
int runToEnd(const std::vector<std::string>& args, const std::filesystem::path& input,
             const std::filesystem::path& output, const std::filesystem::path& errors, int timeoutMs);

}  // namespace reliability
