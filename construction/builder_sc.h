#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "construction/pay_target.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/ui/text_label_3d.h"

namespace game {

class PlitkaController;

// A building not yet built, on an object tagged "BuildingController": its pay pad shows
// the price in Money, Ore or both; the worker standing in its trigger volume pays it in
// steps, and once every step has landed the pad goes, the building appears, its effect
// runs and the tiles and sites it opens are unlocked.
class BuilderSC : public PayTarget {
 public:
  // Sides: 0 Money, 1 Ore.
  static constexpr int kMoney = 0;
  static constexpr int kOre = 1;

  eng::Ref<eng::BoxCollider> BC;  // the pay zone
  eng::Ref<GameController> GC;
  eng::Ref<BuilderSC> BSSC;
  int32_t Public_BuildCost_Dollar = 0;
  int32_t Public_BuildCost_Ore = 0;
  int32_t BuildCost_Dollar = 0;
  int32_t BuildCost_Ore = 0;
  int32_t BuildType = 0;  // 0 Money only (also when both prices are 0), 1 Ore only, 2 both
  int32_t BuildCount_Dollar = 0;
  int32_t BuildCount_Ore = 0;
  int32_t BuildCount_Dollar_Proverka = 0;
  int32_t BuildCount_Ore_Proverka = 0;
  eng::Ref<eng::TextLabel3D> BuildPriceText_Dollar;  // the first label: Money, or Ore on an Ore-only site
  eng::Ref<eng::TextLabel3D> BuildPriceText_Ore;     // the second label, on sites of both currencies
  eng::ObjectRef MeshPloshadka_Object;                // the pay pad
  eng::ObjectRef Building_Object;                     // the finished building
  eng::Ref<eng::Animator> _Animator;
  std::vector<eng::Ref<PlitkaController>> PlitkaUnlock;
  std::vector<eng::Ref<BuilderSC>> BuildingUnlock;
  bool Unlock = false;
  int32_t index = 0;
  bool FinishBool = false;

  // BuildType from the two prices.
  static int32_t buildTypeOf(int32_t dollar, int32_t ore);
  // Bridge sites keep their pad and building one level down and start locked.
  bool isBridge() const;

  void LoadingVoid();
  void UnlockVoid();
  void StartBuild();
  void StopBuild();
  void BuildGC_D(int32_t Count) { credit(kMoney, Count); }
  void BuildGC_O(int32_t Count) { credit(kOre, Count); }
  void ProverkaDollar(int32_t Count) { checkAndRefund(kMoney, Count); }
  void ProverkaOre(int32_t Count) { checkAndRefund(kOre, Count); }
  eng::Routine FinishIE();

  const std::array<PaySide, kSides>& sides() const override;
  int32_t targetIndex() const override { return index; }

  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<BuilderSC>& t);

 protected:
  int32_t& remainingOf(int side) override { return side == kMoney ? BuildCount_Dollar : BuildCount_Ore; }
  int32_t& checkOf(int side) override { return side == kMoney ? BuildCount_Dollar_Proverka : BuildCount_Ore_Proverka; }
  int32_t priceOf(int side) const override { return side == kMoney ? Public_BuildCost_Dollar : Public_BuildCost_Ore; }
  bool paysIn(int side) const override;
  bool restoresSide(int side) const override;
  std::string_view finishedKey() const override;
  void allPaid() override { BuildingFinish(); }
  void refreshLabels() override { PriceTextToString(); }
  void chargeThroughHub(int side) override;
  void afterPayingWait(int side) override;
  GameController* hub() const override;

 private:
  void PriceTextToString();
  void BuildingFinish();
  static bool takes(int32_t buildType, int side);
};

}  // namespace game
