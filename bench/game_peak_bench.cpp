// The whole game at its peak: the worker's gold tool takes many nodes at once, so their
// pieces fly, fall, become catchable and fly to the magnet, while every behaviour, the
// physics world, the triggers, the animators and the routines run. Microseconds per piece
// and physics step of the whole frame, for several node counts laid out at the same density
// (so that a linear engine gives the same figure at every count), with the pieces credited;
// and at 40 nodes, the frame against the plain Bullet world stepping the physics benchmark's
// peak load in the same run. A timed command: `bench_game_peak [runs] [node counts...]`.
// Lines starting with "row" are for bench/run-all.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/session/game_session.h"
#include "core/game_controller.h"
#include "peak_nodes.h"
#include "peak_scenario.h"
#include "platform/scene/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSteps = 150;  // three seconds: throw, fall, catch, flight
constexpr int kAnchorNodes = 40;
constexpr eng::Ticks kStepTicks = 20'000'000;

double micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

struct GameRun {
  std::vector<double> perStep;
  int32_t money = 0, ore = 0;  // credited
};

GameRun runGame(int nodeCount) {
  app::SessionOptions options = app::quietMainSceneInMemory();
  auto opened = app::GameSession::open(options);
  if (!opened) {
    std::fprintf(stderr, "cannot open the main scene: %s\n", opened.error().c_str());
    std::exit(1);
  }
  app::GameSession& session = **opened;
  eng::Scene& scene = session.scene();
  session.loop().runForSeconds(1.2);  // loading ends, the gold tools are in hand

  const std::vector<game::TreeSC*> nodes = peak::placeNodes(scene, nodeCount);
  session.loop().runFrame(kStepTicks);  // the new nodes start

  auto* gc = scene.findWithTag("GameController")->getComponent<game::GameController>();
  GameRun run;
  const int32_t moneyBefore = gc->MoneyInt, oreBefore = gc->OreInt;
  peak::chopAll(nodes);
  for (int i = 0; i < kSteps; ++i) {
    const auto t0 = Clock::now();
    session.loop().runFrame(kStepTicks);
    run.perStep.push_back(micros(t0, Clock::now()));
  }
  session.loop().runForSeconds(5);
  run.money = gc->MoneyInt - moneyBefore;
  run.ore = gc->OreInt - oreBefore;
  return run;
}

std::vector<double> runPlain() {
  const peak::Scenario s = peak::makeScenario();
  peak::PlainWorld world(s);
  world.release();
  std::vector<double> perStep;
  for (int i = 0; i < peak::kSteps; ++i) {
    const auto t0 = Clock::now();
    world.step();
    perStep.push_back(micros(t0, Clock::now()));
  }
  return perStep;
}

double mean(const std::vector<double>& v, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += v[i];
  return sum / double(to - from);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figures {
  int nodes = 0;
  double perStep = 0;       // microseconds, median over the runs of the mean of the first steps
  double perPieceStep = 0;
  double plainPerStep = 0;  // the plain Bullet peak load, same runs
  int32_t money = 0, ore = 0, expectedMoney = 0, expectedOre = 0;
};

Figures measure(int nodeCount, int runs) {
  Figures f;
  f.nodes = nodeCount;
  std::vector<double> game, plain;
  for (int r = 0; r < runs; ++r) {
    const GameRun run = runGame(nodeCount);
    const std::vector<double> yardstick = runPlain();
    const size_t n = std::min(run.perStep.size(), yardstick.size());
    game.push_back(mean(run.perStep, 0, n));
    plain.push_back(mean(yardstick, 0, n));
    f.money = run.money;
    f.ore = run.ore;
  }
  f.perStep = median(game);
  f.plainPerStep = median(plain);
  f.perPieceStep = f.perStep / double(nodeCount * peak::kPiecesPerNode);
  f.expectedMoney = peak::expectedMoney(nodeCount);
  f.expectedOre = peak::expectedOre(nodeCount);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i)
    if (const int n = std::atoi(argv[i]); n > 0) counts.push_back(n);
  if (counts.empty()) counts = {10, 20, 40, 80, 160, 320};
  if (std::find(counts.begin(), counts.end(), kAnchorNodes) == counts.end()) counts.push_back(kAnchorNodes);
  std::sort(counts.begin(), counts.end());

  std::vector<Figures> all;
  for (int n : counts) all.push_back(measure(n, runs));
  const Figures& anchor = *std::find_if(all.begin(), all.end(), [](const Figures& f) { return f.nodes == kAnchorNodes; });

  std::printf("whole game at peak, %d runs each (medians), first %d steps after the chop\n", runs, peak::kSteps);
  std::printf("  nodes  us/step  us/piece-step  vs %d nodes  money credited  ore credited\n", kAnchorNodes);
  for (const Figures& f : all)
    std::printf("  %5d %8.0f %14.3f %11.2f  %6d of %-6d  %6d of %-6d\n", f.nodes, f.perStep, f.perPieceStep,
                f.perPieceStep / anchor.perPieceStep, f.money, f.expectedMoney, f.ore, f.expectedOre);
  std::printf("  plain Bullet, the physics peak load: %.0f us/step; game at %d nodes / plain: %.2f\n",
              anchor.plainPerStep, kAnchorNodes, anchor.perStep / anchor.plainPerStep);

  // name, figure, anchor, goal, note
  for (const Figures& f : all) {
    const bool allCredited = f.money == f.expectedMoney && f.ore == f.expectedOre;
    std::printf("row\tgame peak %d nodes (us/piece-step)\t%.3f\t%.3f\t%s\t%s\n", f.nodes, f.perPieceStep,
                anchor.perPieceStep, f.nodes == 320 ? "ratio <= 1.2" : "-",
                (std::to_string(f.money + f.ore) + " of " + std::to_string(f.expectedMoney + f.expectedOre) +
                 " credited" + (allCredited ? "" : " (MISSING)")).c_str());
  }
  std::printf("row\tgame peak %d nodes vs plain Bullet peak (us/step)\t%.0f\t%.0f\t-\tplain: physics peak load\n",
              kAnchorNodes, anchor.perStep, anchor.plainPerStep);
  return 0;
}
