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
  double gameSeconds = 0;
};

Speed speedOf(const std::vector<double>& frameWall) {
  Speed s;
  double wall = 0;
  for (double w : frameWall) wall += w;
  s.gameSeconds = double(frameWall.size()) * kFrameSeconds;
  s.average = s.gameSeconds / wall;
  double worst = 0;
  for (size_t i = 0; i + kWindowFrames <= frameWall.size(); i += kWindowFrames) {
    double window = 0;
    for (size_t k = 0; k < kWindowFrames; ++k) window += frameWall[i + k];
    worst = std::max(worst, window);
  }
  s.slowest = worst > 0 ? double(kWindowFrames) * kFrameSeconds / worst : s.average;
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
  std::vector<double> idleAverage, chopAverage, chopSlowest, chopSlowestCpu;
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
    chopSeconds = chop.gameSeconds;
  }
  std::filesystem::remove(save);
  const double idle = median(idleAverage), average = median(chopAverage), slowest = median(chopSlowest);
  const double slowestCpu = median(chopSlowestCpu);
  std::printf("headless speed on the main scene, %d runs (medians), times real time\n", runs);
  std::printf("  idle, 11 s of play:                      %8.0f\n", idle);
  std::printf("  chopping every node, %.0f s, on average: %8.0f\n", chopSeconds, average);
  std::printf("  chopping, slowest 0.1 s:                 %8.0f\n", slowest);
  std::printf("  the same in this thread's CPU time:       %8.0f\n", slowestCpu);
  // name, figure, anchor, goal, note
  std::printf("row\theadless chopping, average (x real time)\t%.0f\t%.0f\tfigure >= 5000\tanchor: idle\n", average, idle);
  std::printf("row\theadless chopping, slowest 0.1 s (x real time)\t%.0f\t%.0f\tfigure >= 1000\tanchor: idle\n", slowest, idle);
  std::printf("row\theadless chopping, slowest 0.1 s in CPU time (x real time)\t%.0f\t%.0f\tfigure >= 1000\t"
              "without the time the machine gave to others\n",
              slowestCpu, idle);
  return 0;
}
