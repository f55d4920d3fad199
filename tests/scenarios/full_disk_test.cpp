#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "scenario.h"

using scenario::has;

namespace {

// Plays `script` in a child process whose files may not grow (writes fail as on a full
// disk); the answers come back through a pipe, which no file limit touches.
scenario::Result playOnAFullDisk(const std::string& script, const std::filesystem::path& save) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process dying
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const scenario::Result r = scenario::play(script, save);
    std::ostringstream out;
    out << r.exitCode << '\n' << r.lines.size() << '\n';
    for (const auto& line : r.lines) out << line << '\n';
    out << r.errors;
    const std::string bytes = out.str();
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(fds[1], bytes.data() + done, bytes.size() - done);
      if (n <= 0) _exit(3);
      done += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  scenario::Result r;
  std::istringstream in(bytes);
  size_t count = 0;
  in >> r.exitCode >> count;
  in.ignore(1);
  for (std::string line; r.lines.size() < count && std::getline(in, line);) r.lines.push_back(line);
  r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

}  // namespace

// The disk fills while the player plays on. Nothing is answered as saved that is not: the
// pause, the resume and the quit each say why the save could not be written, the player
// reads it in the message panel, the run ends with exit code 1, and the save holds what
// it held before the disk filled, whole.
TEST(FullDisk, AFailedSaveIsReportedAndThePlayerTold) {
  const auto save = scenario::freshSave("full-disk");
  const auto first = scenario::play("frames 1\ncall GameController MoneyPlus 54\nframes 1\nquit\n", save);
  ASSERT_EQ(first.exitCode, 0) << first.errors;

  const auto full = playOnAFullDisk(R"S(frames 1
call GameController MoneyPlus 56
frames 2
get Canvas/MessagePanel/Window/Text UiText text
pause
resume
quit
)S",
                                    save);
  ASSERT_EQ(full.lines.size(), 7u) << full.errors;
  EXPECT_EQ(full.lines[1], R"({"ok":true})") << "a wallet change is answered at once; its commit comes later";
  EXPECT_TRUE(has(full.lines[3], "Your progress cannot be saved (")) << full.lines[3];
  for (const auto& [line, command] : {std::pair{4, "pause: paused"}, {5, "resume: resumed"}, {6, "quit: quitting"}}) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(has(full.lines[line], std::string(R"({"error":")") + command + ", but the save could not be written ("))
        << full.lines[line];
    EXPECT_TRUE(has(full.lines[line], "disk I/O error")) << "names the cause: " << full.lines[line];
  }
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(has(full.errors, "the save could not be written")) << full.errors;

  const auto after = scenario::play("frames 1\nstore\n", save);
  ASSERT_EQ(after.exitCode, 0) << after.errors;
  ASSERT_EQ(after.lines.size(), 3u) << after.errors;
  EXPECT_TRUE(has(after.lines[1], "\"MoneyInt\":{\"type\":\"int\",\"value\":54}")) << after.lines[1];
  EXPECT_FALSE(has(after.errors, "could not be read")) << "not damaged: " << after.errors;
}
