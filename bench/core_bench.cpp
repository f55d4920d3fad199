// The cost of the per-step and per-frame hooks and of resuming waiting routines; and of a
// hook pass right after a structural change (one object re-parented, one created, one
// destroyed each pass) against a pass over the same scene unchanged, timed side by side
// (lines starting with "row" are for bench/run-all).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"

using namespace eng;

namespace {

class Busy : public Behaviour {
 public:
  int steps = 0;
  int frames = 0;
  void physicsStep() override { ++steps; }
  void frame() override { ++frames; }
  Routine Waiting() {
    for (;;) co_await NextFrame{};
  }
};

TypeRegistry& registry() {
  static TypeRegistry r = [] {
    TypeRegistry reg;
    reg.add<Busy>("Busy");
    return reg;
  }();
  return r;
}

constexpr int kCount = 10'000;

void populate(Scene& scene, std::vector<Busy*>& out) {
  // Spread over a few parents, as a real scene is.
  for (int g = 0; g < 100; ++g) {
    GameObject* group = scene.createObject("Group");
    for (int i = 0; i < kCount / 100; ++i)
      out.push_back(scene.createObject("Item", group)->addComponent<Busy>());
  }
  scene.runPendingStarts();
}

void BM_PhysicsStepHooks(benchmark::State& state) {
  Scene scene(registry());
  std::vector<Busy*> all;
  populate(scene, all);
  for (auto _ : state) scene.runPhysicsStepHooks();
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ns_per_hook"] = benchmark::Counter(double(state.iterations()) * kCount,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepHooks);

void BM_FrameHooks(benchmark::State& state) {
  Scene scene(registry());
  std::vector<Busy*> all;
  populate(scene, all);
  for (auto _ : state) scene.runFrameHooks();
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["ns_per_hook"] = benchmark::Counter(double(state.iterations()) * kCount,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHooks);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  Scene scene(registry());
  std::vector<Busy*> all;
  populate(scene, all);
  for (auto* b : all) b->startRoutine("Waiting", b->Waiting());
  GameClock& clock = scene.clock();
  for (auto _ : state) {
    clock.beginFrame(16'666'667);
    scene.resumeRoutines();
  }
  state.counters["ns_per_routine"] = benchmark::Counter(double(state.iterations()) * kCount,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines);

// Microseconds per hook pass, median of a few rounds: with one re-parent, create and destroy
// before each pass, or with none.
double passMicros(bool change) {
  Scene scene(registry());
  std::vector<Busy*> all;
  populate(scene, all);
  const std::vector<GameObject*> groups = scene.roots();
  constexpr int kPasses = 400;
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) {
      if (change) {
        GameObject* moved = groups[size_t(i) % groups.size()]->child(0);
        if (moved) moved->setParent(groups[size_t(i * 7 + 3) % groups.size()]);
        GameObject* made = scene.createObject("Made", groups[size_t(i * 3) % groups.size()]);
        made->addComponent<Busy>();
        scene.destroy(made);
      }
      scene.runPhysicsStepHooks();
      if (change) scene.flushDestroys();
    }
    rounds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kPasses);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double quiet = passMicros(false), changed = passMicros(true);
  std::printf("\nstep hook pass over %d behaviours: %.1f us unchanged, %.1f us after a re-parent, a create and a destroy\n",
              kCount, quiet, changed);
  // name, figure, anchor, goal, note
  std::printf("row\thook pass after structural changes, %d behaviours (us)\t%.1f\t%.1f\t-\tanchor: no change\n",
              kCount, changed, quiet);
  return 0;
}
