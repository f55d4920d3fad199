// The cost of the per-step and per-frame hooks and of resuming waiting routines.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
