// Payment tokens in the air: the cost of one physics step of the main scene (the behaviours'
// step hooks, the physics world, the routines waiting for a step) with 200 tokens flying
// towards the washer's site, against the same scene with none, measured in the same run.
// The tokens are kept in the air for the measured steps (the frame hooks, where they land,
// do not run between them), so every step carries all 200. Microseconds per step, median
// of the runs. A timed command: `bench_token_flight [runs] [tokens]`; lines starting with
// "row" are for bench/run-all.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/session/game_session.h"
#include "construction/builder_sc.h"
#include "construction/visual_build_sc.h"
#include "construction/visual_buidl_phfysic.h"
#include "core/game_controller.h"
#include "platform/scene/scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSteps = 50;  // one second of flight
constexpr eng::Ticks kStepTicks = 20'000'000;

std::unique_ptr<app::GameSession> openMainScene() {
  app::SessionOptions options = app::quietMainSceneInMemory();
  auto opened = app::GameSession::open(options);
  if (!opened) {
    std::fprintf(stderr, "cannot open the main scene: %s\n", opened.error().c_str());
    std::exit(1);
  }
  auto session = std::move(*opened);
  session->loop().runForSeconds(1.2);  // loading ends
  return session;
}

size_t tokensInFlight(eng::Scene& scene) {
  size_t n = 0;
  scene.forEachObject([&](eng::GameObject& o) {
    if (o.activeInHierarchy() && !o.pendingDestroy() && o.getComponent<game::VisualBuidlPhfysic>()) ++n;
  });
  return n;
}

// Microseconds per physics step with `tokens` thrown just before.
double measure(int tokens) {
  auto session = openMainScene();
  eng::Scene& scene = session->scene();
  auto* gc = game::findGameController(scene);
  if (tokens > 0) {
    if (!gc || !gc->VisSC || gc->BuilderSC_Box.empty()) {
      std::fprintf(stderr, "the main scene has no token spawner or build site\n");
      std::exit(1);
    }
    gc->VisSC->BuildTransform = gc->BuilderSC_Box.front();
    for (int i = 0; i < tokens; ++i) gc->VisSC->VisualSpawnDollar(1);
    session->loop().runFrame(kStepTicks);  // their start: the throw
    if (tokensInFlight(scene) != size_t(tokens)) {
      std::fprintf(stderr, "expected %d tokens in the air, found %zu\n", tokens, tokensInFlight(scene));
      std::exit(1);
    }
  }
  const float dt = float(eng::ticksToSeconds(kStepTicks));
  const auto t0 = Clock::now();
  for (int i = 0; i < kSteps; ++i) {
    scene.clock().countPhysicsStep();
    scene.runPhysicsStepHooks();
    for (auto* s : scene.systemsInOrder()) s->physicsStep(dt);
    scene.resumePhysicsRoutines();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kSteps;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int tokens = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  std::vector<double> none, flying;
  for (int r = 0; r < runs; ++r) {  // alternated, so that both see the same machine
    none.push_back(measure(0));
    flying.push_back(measure(tokens));
  }
  const double a = median(none), b = median(flying);
  std::printf("physics step of the main scene, median of %d runs of %d steps\n", runs, kSteps);
  std::printf("  no tokens:        %8.1f us\n", a);
  std::printf("  %3d tokens flying: %8.1f us  (%.2f x, %.2f us a token)\n", tokens, b, b / a, (b - a) / tokens);
  // The goal: 200 tokens cost under half a millisecond of a step's 20.
  std::printf("row\tphysics step, %d payment tokens flying (us)\t%.1f\t%.1f\tfigure <= 500\tanchor: no tokens\n", tokens,
              b, a);
  return 0;
}
