// Peak load of one physics step: 40 nodes release their 25 pieces at once (1,000 boxes with
// forces and torques every step, colliders off on the way up and on as they come down, then
// landing on the ground) while 30 trigger volumes watch (28 pay zones, the magnet capsule of
// radius 29 and the hit-box, both carried by the walking player). Our layer against a plain
// Bullet world stepping the same bodies the straightforward way, in the same run.
// Reported: microseconds per step in three phases: flying (steps 1-50: the throw, colliders
// coming on), landing (51-100: the pieces hit the ground and each other) and resting
// (201-250: every body asleep, the triggers still asked each step), ours, plain and their
// ratio; then a table of both per ten steps. Lines starting with "row" are for bench/run-all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/reference_world.h"
#include "peak_scenario.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/frame_loop.h"

using namespace eng;

namespace {

using namespace peak;

// The peak scenario's throw and landing, then three seconds more: the piles fall asleep.
constexpr int kRunSteps = 250;
struct Phase {
  const char* name;
  int from, to;  // steps [from, to)
};
constexpr Phase kPhases[] = {{"flying", 0, 50}, {"landing", 50, 100}, {"resting", 200, 250}};

// --- our layer -------------------------------------------------------------------------

class BenchPiece : public Behaviour {
 public:
  const PieceSetup* setup = nullptr;
  PieceRule rule;
  RigidBody* rb = nullptr;
  BoxCollider* col = nullptr;
  void physicsStep() override {
    const PieceRule::Action a = rule.step(*setup, object().position().y);
    if (a.force != Vec3(0)) rb->addForce(a.force);
    if (a.torque != Vec3(0)) rb->addTorque(a.torque);
    if (a.colliderOn) col->setEnabled(true);
    if (!rule.falling) setEnabled(false);
  }
};

class ContactCount : public Component {
 public:
  int* touching = nullptr;
  void onTriggerEnter(Collider&) override { ++*touching; }
  void onTriggerExit(Collider&) override { --*touching; }
  bool wantsUpdates() const override { return false; }
};

class PlayerWalk : public Behaviour {
 public:
  int stepIndex = 0;
  void physicsStep() override { object().setPosition(playerAt(++stepIndex)); }
};

struct OurWorld {
  TypeRegistry types;
  Scene scene{types};
  FrameLoop loop{scene};
  std::vector<BenchPiece*> pieces;
  PlayerWalk* walk = nullptr;
  int touching = 0;

  OurWorld(const Scenario& s, float sleepDelay) {
    registerPhysicsTypes(types);
    scene.system<PhysicsWorld>().setSleepDelay(sleepDelay);
    GameObject* ground = scene.createObject("Ground");
    ground->setPosition(Vec3(0, -1, 0));
    ground->addComponent<BoxCollider>()->setSize(Vec3(400, 2, 400));
    auto watch = [&](GameObject* o) { o->addComponent<ContactCount>()->touching = &touching; };
    for (Vec3 z : s.payZones) {
      GameObject* o = scene.createObject("PayZone");
      o->setPosition(z);
      auto* c = o->addComponent<BoxCollider>();
      c->setSize(Vec3(6, 1, 6));
      c->setTrigger(true);
      watch(o);
    }
    GameObject* player = scene.createObject("Player");
    player->setTag("Player");
    player->setPosition(playerAt(0));
    player->addComponent<CharacterMover>();
    walk = player->addComponent<PlayerWalk>();
    walk->setEnabled(false);
    GameObject* magnet = scene.createObject("Magnet", player);
    auto* reach = magnet->addComponent<CapsuleCollider>();
    reach->setRadius(29);
    reach->setHeight(2);
    reach->setTrigger(true);
    watch(magnet);
    GameObject* hitBox = scene.createObject("HitBox", player);
    hitBox->setLocalPosition(kHitBoxOffset);
    auto* hb = hitBox->addComponent<BoxCollider>();
    hb->setSize(Vec3(16, 8, 10));
    hb->setTrigger(true);
    watch(hitBox);

    for (const PieceSetup& p : s.pieces) {
      GameObject* o = scene.createObject(p.diamond ? "Ore" : "Dollar");
      o->setPosition(p.start);
      auto* piece = o->addComponent<BenchPiece>();
      piece->setup = &p;
      piece->rb = o->addComponent<RigidBody>();
      piece->rb->setKinematic(true);  // hanging in its node
      piece->col = o->addComponent<BoxCollider>();
      piece->col->setSize(kPieceSize);
      piece->col->setEnabled(false);
      piece->setEnabled(false);
      pieces.push_back(piece);
    }
    loop.runFixedFrames(5, 50);  // settle: the scene as it stands before the swing
  }

  void release() {
    for (BenchPiece* p : pieces) {
      p->rb->setKinematic(false);
      p->rb->addForce(p->setup->push);
      p->setEnabled(true);
    }
    walk->setEnabled(true);
  }
  void step() { loop.runFixedFrames(1, 50); }
};

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

// Microseconds per step, step by step, averaged over the runs; what the layer had in play.
struct Report {
  std::vector<double> ours = std::vector<double>(kRunSteps, 0.0);
  std::vector<double> plain = std::vector<double>(kRunSteps, 0.0);
  std::vector<int> colliding = std::vector<int>(kRunSteps, 0);  // our bodies in the collision world
  std::vector<int> sleeping = std::vector<int>(kRunSteps, 0);
  int runs = 0;
  double mean(const std::vector<double>& v, int from, int to) const {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += v[size_t(i)];
    return sum / (to - from) / std::max(runs, 1);
  }
};

void peakLoad(benchmark::State& state, float sleepDelay, Report& report) {
  const Scenario scenario = makeScenario();
  report = Report{};
  double oursMax = 0, plainMax = 0;
  int oursTouching = 0, plainTouching = 0;
  for (auto _ : state) {
    OurWorld a(scenario, sleepDelay);
    PlainWorld b(scenario);
    a.release();
    b.release();
    const PhysicsWorld& physics = a.scene.system<PhysicsWorld>();
    double total = 0;
    for (int i = 0; i < kRunSteps; ++i) {
      auto t0 = Clock::now();
      a.step();
      const double us = since(t0);
      t0 = Clock::now();
      b.step();
      const double plainUs = since(t0);
      report.ours[size_t(i)] += us;
      report.plain[size_t(i)] += plainUs;
      report.colliding[size_t(i)] = physics.lastStepStats().bodiesColliding;
      report.sleeping[size_t(i)] = physics.lastStepStats().sleeping;
      oursMax = std::max(oursMax, us);
      plainMax = std::max(plainMax, plainUs);
      total += us;
    }
    state.SetIterationTime(total * 1e-6 / kRunSteps);
    oursTouching = a.touching;
    plainTouching = b.world.touching();
    ++report.runs;
  }
  const double o = report.mean(report.ours, 0, kRunSteps), p = report.mean(report.plain, 0, kRunSteps);
  state.counters["ours_us"] = o;
  state.counters["plain_us"] = p;
  state.counters["ratio"] = o / p;
  state.counters["ours_max_us"] = oursMax;
  state.counters["plain_max_us"] = plainMax;
  state.counters["ours_contacts"] = oursTouching;
  state.counters["plain_contacts"] = plainTouching;
}

void printReport(const char* title, const Report& r) {
  std::printf("\n%s: microseconds per step, mean of %d runs\n", title, r.runs);
  std::printf("  steps     ours    plain  ratio  colliding sleeping\n");
  for (int from = 0; from < kRunSteps; from += 10) {
    const double o = r.mean(r.ours, from, from + 10), p = r.mean(r.plain, from, from + 10);
    std::printf("  %3d-%-3d %7.0f  %7.0f  %5.2f  %9d %8d\n", from + 1, from + 10, o, p, o / p,
                r.colliding[size_t(from + 9)], r.sleeping[size_t(from + 9)]);
  }
  const double o = r.mean(r.ours, 0, kRunSteps), p = r.mean(r.plain, 0, kRunSteps);
  std::printf("  all     %7.0f  %7.0f  %5.2f\n", o, p, o / p);
  for (const Phase& phase : kPhases)
    std::printf("  %-7s %7.0f  %7.0f  %5.2f   (steps %d-%d)\n", phase.name, r.mean(r.ours, phase.from, phase.to),
                r.mean(r.plain, phase.from, phase.to), r.mean(r.ours, phase.from, phase.to) / r.mean(r.plain, phase.from, phase.to),
                phase.from + 1, phase.to);
}

}  // namespace

int main(int argc, char** argv) {
  // Our sleep delay in milliseconds: ours, then Bullet's own two seconds.
  const int delays[] = {500, 2000};
  Report reports[2];
  for (int i = 0; i < 2; ++i) {
    const std::string name = "BM_PeakLoadStep/sleep_ms:" + std::to_string(delays[i]);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&reports, &delays, i](benchmark::State& s) {
                                   peakLoad(s, float(delays[i]) / 1000.0f, reports[i]);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (int i = 0; i < 2; ++i)
    if (reports[i].runs > 0)
      printReport(("Peak load, our sleep delay " + std::to_string(delays[i]) + " ms").c_str(), reports[i]);
  // Scaling: one run of each world per node count, the throw and the landing (steps 1-100),
  // microseconds per piece and step.
  std::printf("\nscaling, steps 1-100, microseconds per piece-step\n  nodes     ours    plain  ratio\n");
  std::vector<std::pair<int, std::pair<double, double>>> scaling;
  for (int nodes : {10, 20, 40, 80, 160, 320}) {
    const Scenario scenario = makeScenario(nodes);
    OurWorld a(scenario, 0.5f);
    PlainWorld b(scenario);
    a.release();
    b.release();
    double ours = 0, plain = 0;
    for (int i = 0; i < kSteps; ++i) {
      auto t0 = Clock::now();
      a.step();
      ours += since(t0);
      t0 = Clock::now();
      b.step();
      plain += since(t0);
    }
    const double pieces = double(scenario.pieces.size()) * kSteps;
    scaling.push_back({nodes, {ours / pieces, plain / pieces}});
    std::printf("  %5d  %7.3f  %7.3f  %5.2f\n", nodes, ours / pieces, plain / pieces, ours / plain);
  }
  // name, figure, anchor, goal, note: our layer with its own sleep delay against plain Bullet.
  if (const Report& r = reports[0]; r.runs > 0)
    for (const Phase& phase : kPhases)
      std::printf("row\tphysics peak, %s (us/step)\t%.0f\t%.0f\tratio <= 0.5\tplain Bullet, same bodies and triggers\n",
                  phase.name, r.mean(r.ours, phase.from, phase.to), r.mean(r.plain, phase.from, phase.to));
  for (const auto& [nodes, perPiece] : scaling)
    std::printf("row\tphysics peak %d nodes, steps 1-100 (us/piece-step)\t%.3f\t%.3f\t-\tplain Bullet, same load\n", nodes,
                perPiece.first, perPiece.second);
  benchmark::Shutdown();
  return 0;
}
