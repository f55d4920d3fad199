// The whole game at its peak: the worker's gold tool takes 40 nodes at once, so 1,000
// pieces fly, fall, become catchable and fly to the magnet, while every behaviour, the
// physics world, the triggers, the animators and the routines run. Microseconds per
// physics step of the whole frame, against the plain Bullet world stepping the physics
// benchmark's peak load in the same run. A timed command: `bench_game_peak [runs]`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/session/game_session.h"
#include "core/game_controller.h"
#include "peak_scenario.h"
#include "platform/scene/scene.h"
#include "world/tree_sc.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNodes = 40;
constexpr int kSteps = 150;  // three seconds: throw, fall, catch, flight
constexpr eng::Ticks kStepTicks = 20'000'000;

double micros(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

struct GameRun {
  std::vector<double> perStep;
  int32_t moneyBefore = 0, moneyAfter = 0, oreBefore = 0, oreAfter = 0;
};

GameRun runGame() {
  app::SessionOptions options;
  options.scenePath = app::defaultScenePath();
  options.saveMode = app::SaveMode::Memory;
  options.storeValues.push_back({"ConsentAccept", eng::StoreValue(int32_t(1))});
  options.logToStandardError = false;
  auto opened = app::GameSession::open(options);
  if (!opened) {
    std::fprintf(stderr, "cannot open the main scene: %s\n", opened.error().c_str());
    std::exit(1);
  }
  app::GameSession& session = **opened;
  eng::Scene& scene = session.scene();
  session.loop().runForSeconds(1.2);  // loading ends, the gold tools are in hand

  // Forty nodes from the scene's own templates, trees and stones, in a ring round the
  // worker and inside the magnet's reach.
  eng::GameObject* player = scene.findWithTag("Player");
  const eng::Vec3 centre = player->position();
  std::vector<game::TreeSC*> nodes;
  for (int i = 0; i < kNodes; ++i) {
    const bool stone = i % 2 == 1;
    eng::GameObject* templ = scene.findByPath(stone ? "WorldTemplates/Stone" : "WorldTemplates/Tree");
    const float angle = float(i) / kNodes * 2 * eng::kPi;
    const float radius = 12.0f + float(i % 4) * 3.5f;
    eng::GameObject* spot = scene.createObject("PeakSpot");
    spot->setPosition(centre + eng::Vec3(std::sin(angle) * radius, -centre.y, std::cos(angle) * radius));
    nodes.push_back(scene.clone(*templ, spot)->getComponent<game::TreeSC>());
  }
  session.loop().runFrame(kStepTicks);  // the new nodes start

  auto* gc = scene.findWithTag("GameController")->getComponent<game::GameController>();
  GameRun run;
  run.moneyBefore = gc->MoneyInt;
  run.oreBefore = gc->OreInt;
  for (auto* node : nodes) node->RubkaVoid(1, 1000, 1, 1000);
  for (int i = 0; i < kSteps; ++i) {
    const auto t0 = Clock::now();
    session.loop().runFrame(kStepTicks);
    run.perStep.push_back(micros(t0, Clock::now()));
  }
  session.loop().runForSeconds(5);
  run.moneyAfter = gc->MoneyInt;
  run.oreAfter = gc->OreInt;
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

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<double> gameMeans, plainMeans, gameFirst, gameMax;
  GameRun last;
  for (int r = 0; r < runs; ++r) {
    last = runGame();
    const std::vector<double> plain = runPlain();
    const size_t n = std::min(last.perStep.size(), plain.size());
    gameMeans.push_back(mean(last.perStep, 0, n));
    plainMeans.push_back(mean(plain, 0, n));
    gameFirst.push_back(last.perStep.front());
    gameMax.push_back(*std::max_element(last.perStep.begin(), last.perStep.end()));
  }
  const double g = median(gameMeans), p = median(plainMeans);
  std::printf("whole game at peak, %d runs (medians), microseconds per physics step\n", runs);
  std::printf("  game, first %d steps after the chop: %8.0f\n", peak::kSteps, g);
  std::printf("  plain Bullet, the physics peak load:  %8.0f\n", p);
  std::printf("  ratio game / plain:                   %8.2f\n", g / p);
  std::printf("  game, the chop's own step:            %8.0f\n", median(gameFirst));
  std::printf("  game, slowest step:                   %8.0f\n", median(gameMax));
  std::printf("  credited: money +%d, ore +%d (40 nodes of 20 x 1 and 5 x 7 each: +1100 each)\n",
              last.moneyAfter - last.moneyBefore, last.oreAfter - last.oreBefore);
  std::printf("  game steps 1-%d in tens:", kSteps);
  for (size_t i = 0; i < last.perStep.size(); i += 10) std::printf(" %.0f", mean(last.perStep, i, std::min(i + 10, last.perStep.size())));
  std::printf("\n");
  return 0;
}
