#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/behaviour.h"

namespace game {

// The spawner that throws a reward pickup out of a node (child 28 of every tree and
// stone, inactive as a template; the node clones it for each throw).
class RewordSpawnSC : public eng::Behaviour {
 public:
  std::vector<eng::ObjectRef> RewordObjectBox;  // reward pickup templates, by reward kind
  float ForseUp = 0;                            // newtons over one physics step
  float ForseForward = 0;                       // newtons over one physics step

  // Turns the spawner to a random heading and throws one clone of entry `Type`.
  void SpawnVoid(int32_t Type);

  static void describe(eng::TypeBuilder<RewordSpawnSC>& t);
};

}  // namespace game
