// Headless speed on the main scene: how many times faster than real time the runner plays,
// idle, and over a chopping script (the worker walks to every tree and stone in turn and
// the magnet pulls their pieces in), on average and over its slowest 0.1 s of game time.
// The runner's own session and protocol, in process, timing each frame of 1/60 s.
// A timed command: `bench_headless_speed [runs]`. Lines starting with "row" are for
// bench/run-all.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <time.h>

#include "app/headless/headless_game.h"
#include "app/protocol/protocol.h"
#include "app/session/game_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's CPU time: a frame's cost without the time the shared machine gave to others.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
constexpr double kFrameSeconds = 1.0 / protocol::kFramesPerSecond;
constexpr size_t kWindowFrames = 6;  // 0.1 s of game time

std::vector<std::string> choppingScript() {
  std::vector<std::string> lines = {"frames 1", "press Canvas/LoadingScreen/Consent/Accept", "run 1.2"};
  for (const char* node : {"TreeSpot (1)", "StoneSpot (1)", "TreeSpot (2)", "TreeSpot (3)", "StoneSpot (2)",
                           "TreeSpot (4)", "TreeSpot (5)", "StoneSpot (3)", "TreeSpot (6)"}) {
    lines.push_back(std::string("walk-to \"ResourceNodes/") + node + "\" 20 6");
    lines.push_back("run 3");
  }
  lines.push_back("run 3");
  return lines;
}

struct Speed {
  double average = 0;  // game seconds per wall second
  double slowest = 0;  // the same over the slowest 0.1 s of game time
  double slowestAfterStart = 0;  // ... leaving out the first 0.1 s (every behaviour's start)
  double slowestAt = 0;          // game seconds into the run where the slowest 0.1 s begins
  double gameSeconds = 0;
};

// Seconds of each 0.1 s window of game time, in order.
std::vector<double> windowsOf(const std::vector<double>& frameWall) {
  std::vector<double> out;
  for (size_t i = 0; i + kWindowFrames <= frameWall.size(); i += kWindowFrames) {
    double window = 0;
    for (size_t k = 0; k < kWindowFrames; ++k) window += frameWall[i + k];
    out.push_back(window);
  }
  return out;
}

double timesRealTime(double windowSeconds) { return double(kWindowFrames) * kFrameSeconds / windowSeconds; }

Speed speedOf(const std::vector<double>& frameWall) {
  Speed s;
  double wall = 0;
  for (double w : frameWall) wall += w;
  s.gameSeconds = double(frameWall.size()) * kFrameSeconds;
  s.average = s.gameSeconds / wall;
  const std::vector<double> windows = windowsOf(frameWall);
  if (windows.empty()) return s;
  const auto worst = std::max_element(windows.begin(), windows.end());
  s.slowest = timesRealTime(*worst);
  s.slowestAt = double(worst - windows.begin()) * double(kWindowFrames) * kFrameSeconds;
  s.slowestAfterStart = windows.size() > 1 ? timesRealTime(*std::max_element(windows.begin() + 1, windows.end())) : s.slowest;
  return s;
}

struct FrameTimes {
  std::vector<double> wall, cpu;  // seconds, one entry a frame
};

// Plays `lines` on a fresh save and returns the wall and CPU time of every frame.
FrameTimes play(const std::vector<std::string>& lines, const std::filesystem::path& save) {
  std::filesystem::remove(save);
  headless::HeadlessOptions options;
  options.save = save.string();
  auto opened = headless::HeadlessGame::open(options, std::cerr);
  if (!opened) {
    std::fprintf(stderr, "cannot open the main scene: %s\n", opened.error().c_str());
    std::exit(1);
  }
  headless::HeadlessGame& game = **opened;
  FrameTimes frames;
  frames.wall.reserve(100'000);
  frames.cpu.reserve(100'000);
  protocol::Protocol driver(game.session(), game.events(), [&](const std::function<void()>& runFrame) {
    const auto t0 = Clock::now();
    const double c0 = threadCpuSeconds();
    runFrame();
    frames.cpu.push_back(threadCpuSeconds() - c0);
    frames.wall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
  });
  for (const std::string& line : lines) (void)driver.answer(line);
  return frames;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::filesystem::path save = std::filesystem::temp_directory_path() / "bench_headless_speed.db";
  std::vector<double> idleAverage, chopAverage, chopSlowest, chopSlowestCpu, chopAfterStart, chopAt;
  std::vector<std::vector<double>> chopWindows;  // each run's windows: the game is the same run to run
  double chopSeconds = 0;
  for (int r = 0; r < runs; ++r) {
    const Speed idle =
        speedOf(play({"frames 1", "press Canvas/LoadingScreen/Consent/Accept", "run 1.2", "run 10"}, save).wall);
    const FrameTimes chopFrames = play(choppingScript(), save);
    const Speed chop = speedOf(chopFrames.wall);
    idleAverage.push_back(idle.average);
    chopAverage.push_back(chop.average);
    chopSlowest.push_back(chop.slowest);
    chopSlowestCpu.push_back(speedOf(chopFrames.cpu).slowest);
    chopAfterStart.push_back(chop.slowestAfterStart);
    chopAt.push_back(chop.slowestAt);
    chopWindows.push_back(windowsOf(chopFrames.wall));
    chopSeconds = chop.gameSeconds;
  }
  // Every run plays the same frames, so a window's median over the runs is the game's cost
  // there without a hiccup the machine gave one run; the slowest such window after the start.
  double steadyWorst = 0, steadyAt = 0;
  for (size_t w = 1; w < chopWindows[0].size(); ++w) {
    std::vector<double> same;
    for (const auto& run : chopWindows)
      if (w < run.size()) same.push_back(run[w]);
    if (median(same) > steadyWorst) {
      steadyWorst = median(same);
      steadyAt = double(w * kWindowFrames) * kFrameSeconds;
    }
  }
  const double steady = steadyWorst > 0 ? timesRealTime(steadyWorst) : 0;
  std::filesystem::remove(save);
  const double idle = median(idleAverage), average = median(chopAverage), slowest = median(chopSlowest);
  const double slowestCpu = median(chopSlowestCpu), afterStart = median(chopAfterStart), at = median(chopAt);
  std::printf("headless speed on the main scene, %d runs (medians), times real time\n", runs);
  std::printf("  idle, 11 s of play:                      %8.0f\n", idle);
  std::printf("  chopping every node, %.0f s, on average: %8.0f\n", chopSeconds, average);
  std::printf("  chopping, slowest 0.1 s:                 %8.0f\n", slowest);
  std::printf("  the same in this thread's CPU time:       %8.0f\n", slowestCpu);
  std::printf("  (the slowest 0.1 s begins %.1f s into the run)\n", at);
  std::printf("  slowest 0.1 s after the first:            %8.0f\n", afterStart);
  std::printf("  the same, each 0.1 s the median of the runs:%6.0f (%.1f s into the run)\n", steady, steadyAt);
  // name, figure, anchor, goal, note
  std::printf("row\theadless chopping, average (x real time)\t%.0f\t%.0f\tfigure >= 5000\tanchor: idle\n", average, idle);
  std::printf("row\theadless chopping, slowest 0.1 s (x real time)\t%.0f\t%.0f\tfigure >= 1000\tanchor: idle\n", slowest, idle);
  std::printf("row\theadless chopping, slowest 0.1 s in CPU time (x real time)\t%.0f\t%.0f\tfigure >= 1000\t"
              "without the time the machine gave to others\n",
              slowestCpu, idle);
  std::printf("row\theadless chopping, slowest 0.1 s after the first (x real time)\t%.0f\t%.0f\tfigure >= 1000\t"
              "the first 0.1 s holds every behaviour's start\n",
              afterStart, idle);
  std::printf("row\theadless chopping, slowest 0.1 s after the first, window medians (x real time)\t%.0f\t%.0f\t"
              "figure >= 1000\teach 0.1 s the median of the runs: the game's cost, not one run's hiccup\n",
              steady, idle);
  return 0;
}
