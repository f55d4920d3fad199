// Start-up of a headless run: wall time from starting the process to its first answer
// (`frames 1`: the main scene loaded and one frame played), median of many launches on a
// save that already exists (a player's launch; the very first one also creates the save
// and its backup, whose syncs cost what the disk makes them cost).
// `bench_startup GAME [ANCHOR] [runs]` times GAME --headless and, as the anchor from the
// same run, ANCHOR (the runner's own executable: the same start without the desktop's
// libraries). Also the main scene's load alone, in process, against its size.
// Lines starting with "row" are for bench/run-all.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/session/game_session.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds from spawning `program --headless --save SAVE` to the first line it answers.
double firstAnswerMillis(const std::string& program, const std::filesystem::path& save) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  const std::string saveText = save.string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--headless"),
                             const_cast<char*>("--save"), const_cast<char*>(saveText.c_str()), nullptr};
  const char command[] = "frames 1\nquit\n";
  const auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  if (write(toChild[1], command, sizeof command - 1) < 0) std::perror("write");
  char c = 0;
  while (read(fromChild[0], &c, 1) == 1 && c != '\n') {
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  close(toChild[1]);
  while (read(fromChild[0], &c, 1) == 1) {
  }
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return ms;
}

double sceneLoadMillis() {
  app::SessionOptions options;
  options.scenePath = app::defaultScenePath();
  options.saveMode = app::SaveMode::Memory;
  options.logToStandardError = false;
  const auto t0 = Clock::now();
  auto opened = app::GameSession::open(options);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!opened) {
    std::fprintf(stderr, "cannot open the main scene: %s\n", opened.error().c_str());
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_startup GAME [ANCHOR] [runs]\n");
    return 2;
  }
  const std::string game = argv[1];
  const std::string anchor = argc > 2 ? argv[2] : "";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
  const std::filesystem::path save = std::filesystem::temp_directory_path() / "bench_startup.db";
  std::vector<double> gameMs, anchorMs, loadMs;
  std::filesystem::remove(save);
  firstAnswerMillis(game, save);  // makes the save
  for (int r = 0; r < runs; ++r) {  // interleaved, so that both see the same machine
    gameMs.push_back(firstAnswerMillis(game, save));
    if (!anchor.empty()) anchorMs.push_back(firstAnswerMillis(anchor, save));
    loadMs.push_back(sceneLoadMillis());
  }
  std::filesystem::remove(save);
  const double g = median(gameMs), a = anchor.empty() ? 0 : median(anchorMs), load = median(loadMs);
  const double kb = double(std::filesystem::file_size(app::defaultScenePath())) / 1024.0;
  std::printf("start-up to the first answer, median of %d launches: %s %.1f ms", runs, game.c_str(), g);
  if (!anchor.empty()) std::printf(", %s %.1f ms", anchor.c_str(), a);
  std::printf("\nmain scene (%.0f KB) opened in process: %.2f ms, %.1f us per KB\n", kb, load, load * 1000 / kb);
  // name, figure, anchor, goal, note
  std::printf("row\tstart-up of game --headless to the first answer (ms)\t%.1f\t%s\tfigure <= 8\t%s\n", g,
              anchor.empty() ? "-" : std::to_string(a).substr(0, 4).c_str(), "anchor: the runner's own executable");
  std::printf("row\tmain scene load, in process (us per KB)\t%.1f\t-\t-\t%.0f KB in %.2f ms\n", load * 1000 / kb, kb, load);
  return 0;
}
