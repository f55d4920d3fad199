#pragma once
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"

namespace game {

class PlitkaController;

// A tile's pay zone: the worker stepping in and out starts and stops the tile's paying.
class OpenSC : public eng::Behaviour {
 public:
  eng::Ref<PlitkaController> PC;  // set by the tile at loading

  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  bool wantsUpdates() const override { return false; }

  static void describe(eng::TypeBuilder<OpenSC>& t);
};

}  // namespace game
