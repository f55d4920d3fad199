#pragma once
#include <array>
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"

namespace game {

class GameController;
class TreeSC;

// The worker's hit-box: collects the trees and stones it touches into a hit list of
// ten slots, keeps the chopping animation running while the list is not empty, and
// hits every listed node once per swing. Chooses the tool by what it touches.
class PlayerTrigger : public eng::Behaviour {
 public:
  static constexpr int kSlots = 10;

  eng::Ref<eng::Animator> PlayerAnimator;
  std::vector<eng::Ref<TreeSC>> TreeSc_Box = std::vector<eng::Ref<TreeSC>>(kSlots);
  eng::Ref<GameController> GC;
  float Axe_Lvl = 0;
  float Pick_Lvl = 0;
  eng::Ref<eng::BoxCollider> BC;
  bool RewardSpawnBool = false;
  bool Kirka = false;
  int32_t DamageKoef_Axe = 1;
  int32_t DamageKoef_Kirka = 1;

  // One swing; called by the chopping animation's event.
  void RubkaVoid();
  void PlayerTriggerVoid(bool BigAxe);
  void Axe_Level_Void(float Axe_Level_New) { Axe_Lvl = Axe_Level_New; }
  void Pick_Level_Void(float Pick_Level_New) { Pick_Lvl = Pick_Level_New; }
  void DamageKoefVoid_Topor(int32_t DK) { DamageKoef_Axe = DK; }
  void DamageKoefVoid_Kirka(int32_t DK) { DamageKoef_Kirka = DK; }

  // Number of listed nodes (slots holding a live node).
  int listedNodes() const;

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<PlayerTrigger>& t);
};

}  // namespace game
