#pragma once
#include "platform/scene/behaviour.h"

namespace game {

// A flying coin of an exchanger or a farm's burst: heads for the worker, faster every
// physics step, and vanishes on arrival. Pure decoration: it carries no value.
class BitcoinObmenPhysics : public eng::Behaviour {
 public:
  eng::ObjectRef PlayerTransform;  // set in the template: the worker
  float speed = 0.5f;              // length of the next step, units per physics step

  static constexpr float kGrowth = 1.05f;  // per physics step
  static constexpr float kArrival = 1.0f;  // units from the worker

  void physicsStep() override;

  static void describe(eng::TypeBuilder<BitcoinObmenPhysics>& t);
};

}  // namespace game
