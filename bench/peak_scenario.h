#pragma once
// The peak load shared by the physics and the whole-game benchmarks: 40 nodes release
// their 25 pieces at once (1,000 boxes with forces and torques every step, colliders off
// on the way up and on as they come down), with 30 trigger volumes watching, and a plain
// Bullet world that steps the same load the straightforward way: the yardstick.
#include <cmath>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/physics/reference_world.h"

namespace peak {

using namespace eng;

constexpr int kNodes = 40;
constexpr int kPiecesPerNode = 25;
constexpr int kSteps = 100;  // two seconds: the throw, the fall, the landing
constexpr float kDt = 0.02f;
constexpr float kMaxAngularSpeed = 7.0f;
inline const Vec3 kPieceSize(0.5f, 0.5f, 0.5f);

struct PieceSetup {
  Vec3 start;
  Vec3 push;  // the release force, over one step
  bool diamond;
  int rotZ;
  int foseZ;
};

struct Scenario {
  std::vector<PieceSetup> pieces;
  std::vector<Vec3> payZones;  // centres; each 6 x 1 x 6
};

// `nodes` on a grid 8 wide, 14 m apart: more nodes, more rows, the same density.
inline Scenario makeScenario(int nodes = kNodes) {
  Scenario s;
  Random rng(2024);
  for (int n = 0; n < nodes; ++n) {
    const Vec3 centre(float(n % 8 - 3.5f) * 14, 0, float(n / 8 - 2) * 14);
    const bool stone = n % 2 == 1;
    for (int k = 0; k < kPiecesPerNode; ++k) {
      PieceSetup p;
      const float h = stone ? 1.0f + float(k % 3) * 0.5f : 4.6f + float(k / 5) * 0.6f;
      p.start = centre + Vec3(float(k % 5 - 2) * 0.6f, h, float(k / 5 - 2) * 0.6f);
      const float a = rng.range(0.0f, 2 * kPi);
      p.push = Vec3(0, 1500, 0) + Vec3(std::sin(a), 0, std::cos(a)) * 120.0f;
      p.diamond = stone;
      p.rotZ = rng.range(-180, 180);
      p.foseZ = stone ? rng.range(250, 1000) : 0;
      s.pieces.push_back(p);
    }
  }
  for (int z = 0; z < 28; ++z) s.payZones.push_back(Vec3(float(z % 7 - 3) * 16 + 7, 0.5f, float(z / 7 - 1.5f) * 16 + 7));
  return s;
}

// The player walks to and fro along x.
inline Vec3 playerAt(int step) { return Vec3(6.0f * std::sin(float(step) * 0.05f), 1.5f, 0); }
inline const Vec3 kHitBoxOffset(0, 0, 4.5f);

// The fall rule of a drop piece, shared by both worlds: what to do this step.
struct PieceRule {
  float rotateForse = 100;
  bool stop = false;
  bool falling = true;
  struct Action {
    Vec3 force{0, 0, 0};
    Vec3 torque{0, 0, 0};
    bool colliderOn = false;
  };
  Action step(const PieceSetup& p, float y) {
    Action a;
    if (!falling) return a;
    if (!p.diamond) {
      if (y > 4) {
        a.force = Vec3(0, -50, 0);
        a.torque = Vec3(0, 0, rotateForse * float(p.rotZ));
      } else {
        a.colliderOn = true;
        falling = false;
      }
      return a;
    }
    if (y > p.start.y - 0.25f) {
      a.force = Vec3(0, -50, 0);
      a.torque = Vec3(0, 0, rotateForse * float(p.rotZ) * float(p.foseZ));
    } else {
      falling = false;
    }
    if (y > p.start.y + 5 && !stop) {
      stop = true;
      a.colliderOn = true;
      rotateForse = 0;
    }
    return a;
  }
};

// --- the plain Bullet world ---------------------------------------------------------------

struct PlainWorld {
  ReferenceWorld world;
  const Scenario& s;
  std::vector<int> bodies;
  std::vector<PieceRule> rules;
  int magnet = 0, hitBox = 0;
  int stepIndex = 0;

  explicit PlainWorld(const Scenario& sc) : s(sc) {
    world.addStaticBox(Vec3(0, -1, 0), Vec3(400, 2, 400));
    for (Vec3 z : s.payZones) world.addTriggerBox(z, Vec3(6, 1, 6));
    magnet = world.addTriggerCapsule(playerAt(0), 29, 2);
    hitBox = world.addTriggerBox(playerAt(0) + kHitBoxOffset, Vec3(16, 8, 10));
    for (const PieceSetup& p : s.pieces) bodies.push_back(world.addBox(p.start, kPieceSize, 1.0f, false));
    rules.resize(s.pieces.size());
  }

  void release() {
    for (size_t i = 0; i < bodies.size(); ++i) world.applyForce(bodies[i], s.pieces[i].push);
  }
  void step() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      const PieceRule::Action a = rules[i].step(s.pieces[i], world.position(bodies[i]).y);
      if (a.force != Vec3(0)) world.applyForce(bodies[i], a.force);
      if (a.torque != Vec3(0)) world.applyTorque(bodies[i], a.torque);
      if (a.colliderOn) world.setColliding(bodies[i], true);
    }
    ++stepIndex;
    world.moveTrigger(magnet, playerAt(stepIndex));
    world.moveTrigger(hitBox, playerAt(stepIndex) + kHitBoxOffset);
    world.step(kDt, kMaxAngularSpeed);
  }
};

}  // namespace peak
