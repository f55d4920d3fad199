// Start-up of a headless run: wall time from starting the process to its first answer
// (`frames 1`: the scene loaded and one frame played), median of many launches on a save
// that already exists (a player's launch; the very first one also creates the save and its
// backup, whose syncs cost what the disk makes them cost). Timed on two scenes: the main
// scene as it stood when the start-up goal was set (95 KB, kept in bench/scenes) and
// today's. `bench_startup GAME [ANCHOR] [runs]` times GAME --headless and, as the anchor
// from the same run, ANCHOR (the runner's own executable: the same start without the
// desktop's libraries).
// Also the scene's load alone, in process, against its size: the old scene, today's, and
// today's world placed four times over (a file of several times its size, as the world
// will grow to).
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
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/session/game_session.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds from spawning `program --headless --scene SCENE --save SAVE` to the first
// line it answers.
double firstAnswerMillis(const std::string& program, const fs::path& scene, const fs::path& save) {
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
  const std::string saveText = save.string(), sceneText = scene.string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--headless"),
                             const_cast<char*>("--scene"),       const_cast<char*>(sceneText.c_str()),
                             const_cast<char*>("--save"),        const_cast<char*>(saveText.c_str()),
                             nullptr};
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
  std::string line;
  char c = 0;
  while (read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  close(toChild[1]);
  while (read(fromChild[0], &c, 1) == 1) {
  }
  close(fromChild[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (line.rfind("{\"t\":", 0) != 0) {
    std::fprintf(stderr, "%s on %s did not answer the first frame: %s\n", program.c_str(), sceneText.c_str(),
                 line.c_str());
    std::exit(1);
  }
  return ms;
}

// Milliseconds to open a session on the scene (the registry, an in-memory save, the file
// read, checked, built and woken).
double sceneLoadMillis(const fs::path& scene) {
  app::SessionOptions options;
  options.scenePath = scene;
  options.saveMode = app::SaveMode::Memory;
  options.logToStandardError = false;
  const auto t0 = Clock::now();
  auto opened = app::GameSession::open(options);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!opened) {
    std::fprintf(stderr, "cannot open %s: %s\n", scene.string().c_str(), opened.error().c_str());
    std::exit(1);
  }
  return ms;
}

// Offset of the bracket closing the one at `open`, strings skipped.
size_t matchingClose(const std::string& text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i;
    }
  }
  std::fprintf(stderr, "unbalanced scene text\n");
  std::exit(1);
}

// Every `"key": "value"` in `text`, with `rename` given each value and the value's offset.
template <class Rename>
std::string renameValues(const std::string& text, const std::string& key, Rename rename) {
  const std::string pattern = "\"" + key + "\": \"";
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(pattern, from)) != std::string::npos;) {
    const size_t begin = at + pattern.size(), end = text.find('"', begin);
    out += text.substr(from, begin - from);
    out += rename(text.substr(begin, end - begin));
    from = end;
  }
  return out + text.substr(from);
}

// Today's world `copies` times over, written as the main scene is: its objects' text again
// and again, each copy's ids (and the references to them) given the copy's number; the
// world's templates are shared.
fs::path writeBiggerScene(const fs::path& from, int copies, const fs::path& to) {
  std::ifstream in(from);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  const size_t objectsOpen = text.find('[', text.find("\n  \"objects\": ["));
  if (objectsOpen == std::string::npos) {
    std::fprintf(stderr, "%s: no objects to copy\n", from.string().c_str());
    std::exit(1);
  }
  const size_t objectsClose = matchingClose(text, objectsOpen);
  const std::string objects = text.substr(objectsOpen + 1, objectsClose - objectsOpen - 1);
  std::set<std::string> ids;
  (void)renameValues(objects, "id", [&](const std::string& id) { return *ids.insert(id).first; });
  std::string out = text.substr(0, objectsClose);
  for (int k = 1; k < copies; ++k) {
    const std::string mark = "~" + std::to_string(k);
    const std::string copy = renameValues(objects, "id", [&](const std::string& id) { return id + mark; });
    out += "," + renameValues(copy, "ref", [&](const std::string& id) { return ids.count(id) ? id + mark : id; });
  }
  out += text.substr(objectsClose);
  std::ofstream(to) << out;
  return to;
}

double kilobytes(const fs::path& p) { return double(fs::file_size(p)) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_startup GAME [ANCHOR] [runs]\n");
    return 2;
  }
  const std::string game = argv[1];
  const std::string anchor = argc > 2 ? argv[2] : "";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
  const fs::path save = fs::temp_directory_path() / "bench_startup.db";
  const fs::path oldScene = fs::path(GAME_SOURCE_DIR) / "bench/scenes/main-95kb.json";
  const fs::path mainScene = app::defaultScenePath();
  const fs::path bigScene = writeBiggerScene(mainScene, 4, fs::temp_directory_path() / "bench_startup_world4.json");
  // What opening a session costs besides its scene: the registry, the save, the services.
  const fs::path emptyScene = fs::temp_directory_path() / "bench_startup_empty.json";
  std::ofstream(emptyScene) << R"({"objects": []})";

  struct Launch {
    const char* label;
    fs::path scene;
    const char* goal;
    std::vector<double> game, anchor;
  };
  std::vector<Launch> launches = {{"95 KB scene of the goal", oldScene, "figure <= 8", {}, {}},
                                  {"today's main scene", mainScene, "figure <= 20", {}, {}}};
  struct Load {
    const char* label;
    fs::path scene;
    std::vector<double> ms;
  };
  Load empty{"no objects", emptyScene, {}};
  std::vector<Load> loads = {{"95 KB scene of the goal", oldScene, {}},
                             {"today's main scene", mainScene, {}},
                             {"today's world four times over", bigScene, {}}};

  fs::remove(save);
  firstAnswerMillis(game, mainScene, save);  // makes the save
  for (int r = 0; r < runs; ++r) {  // interleaved, so that all see the same machine
    for (Launch& l : launches) {
      l.game.push_back(firstAnswerMillis(game, l.scene, save));
      if (!anchor.empty()) l.anchor.push_back(firstAnswerMillis(anchor, l.scene, save));
    }
    empty.ms.push_back(sceneLoadMillis(empty.scene));
    for (Load& l : loads) l.ms.push_back(sceneLoadMillis(l.scene));
  }
  fs::remove(save);

  std::printf("start-up to the first answer, median of %d launches:\n", runs);
  for (const Launch& l : launches) {
    std::printf("  %s (%.0f KB): %s %.1f ms", l.label, kilobytes(l.scene), game.c_str(), median(l.game));
    if (!anchor.empty()) std::printf(", %s %.1f ms", anchor.c_str(), median(l.anchor));
    std::printf("\n");
  }
  // The scene's own part: opening the session on it less opening it on no objects.
  const double fixedMs = median(empty.ms);
  const auto loadMs = [&](const Load& l) { return median(l.ms) - fixedMs; };
  const auto perKb = [&](const Load& l) { return loadMs(l) * 1000 / kilobytes(l.scene); };
  std::printf("scene opened in process (registry, in-memory save, load), median: %.2f ms on no objects, and\n",
              fixedMs);
  for (const Load& l : loads)
    std::printf("  %s (%.0f KB): %.2f ms more, %.1f us per KB\n", l.label, kilobytes(l.scene), loadMs(l), perKb(l));

  // name, figure, anchor, goal, note
  for (const Launch& l : launches)
    std::printf("row\tstart-up of game --headless, %s, %.0f KB (ms)\t%.1f\t%s\t%s\t%s\n", l.label, kilobytes(l.scene),
                median(l.game), anchor.empty() ? "-" : std::to_string(median(l.anchor)).substr(0, 4).c_str(), l.goal,
                "anchor: the runner's own executable");
  for (const Load& l : loads)
    std::printf("row\tscene load in process, %s (us per KB)\t%.1f\t%.1f\t-\t%.0f KB in %.2f ms; anchor: today's scene\n",
                l.label, perKb(l), perKb(loads[1]), kilobytes(l.scene), loadMs(l));
  fs::remove(bigScene);
  fs::remove(emptyScene);
  return 0;
}
