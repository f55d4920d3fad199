#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "construction/pay_target.h"
#include "platform/ui/text_label_3d.h"

namespace game {

class BuilderSC;
class OpenSC;

// A closed floor tile, on an object tagged "PlitkaControllerTag": child 0 blocks the way,
// child 1 is the open floor, child 2 the sign with the price, child 3 the pay zone. Paid in
// Bitcoin, Efir or both as a build site is paid; once paid it opens and unlocks what it
// leads to.
class PlitkaController : public PayTarget {
 public:
  // Sides: 0 Bitcoin, 1 Efir.
  static constexpr int kBitcoin = 0;
  static constexpr int kEfir = 1;

  eng::ObjectRef OpoveshenieObject;  // the sign
  eng::Ref<OpenSC> OpenScript;       // the pay zone's behaviour
  eng::Ref<GameController> GC;
  eng::ObjectRef PlitkaOpenMesh;
  eng::ObjectRef BlockCollider;
  int32_t PlitkaOpenCost_Bitcoin = 0;
  int32_t PlitkaOpenCost_Efir = 0;
  int32_t PlitkaOpenCount_Bitcoin = 0;
  int32_t PlitkaOpenCount_Efir = 0;
  int32_t PlitkaOpenCount_Proverka_Bitcoin = 0;
  int32_t PlitkaOpenCount_Proverka_Efir = 0;
  eng::Ref<eng::TextLabel3D> PlitkaPriceText;
  eng::Ref<eng::TextLabel3D> PlitkaPriceText_Bitcoin;
  eng::Ref<eng::TextLabel3D> PlitkaPriceText_Efir;
  bool Unlock = false;
  std::vector<eng::Ref<PlitkaController>> PlitkaUnlock;
  eng::Ref<BuilderSC> BuildingUnlock;
  int32_t index = 0;
  bool Building = false;  // open
  int32_t Type = 0;       // 0 Bitcoin only, 1 Efir only (also when both prices are 0), 2 both
  // The currency icons' images: the colour the icon is drawn in.
  eng::Color EfirImage{0.45f, 0.5f, 0.95f, 1};
  eng::Color BitcoinImage{0.96f, 0.62f, 0.1f, 1};

  void LoadingVoid();
  void PostLoading();
  void UnlockVoid();
  void PlitkaOpenStart();
  void PlitkaOpenStop();
  void BuildGC_B(int32_t Count) { credit(kBitcoin, Count); }
  void BuildGC_E(int32_t Count) { credit(kEfir, Count); }
  void ProverkaB(int32_t Count) { checkAndRefund(kBitcoin, Count); }
  void ProverkaE(int32_t Count) { checkAndRefund(kEfir, Count); }

  const std::array<PaySide, kSides>& sides() const override;
  int32_t targetIndex() const override { return index; }

  static void describe(eng::TypeBuilder<PlitkaController>& t);

 protected:
  int32_t& remainingOf(int side) override { return side == kBitcoin ? PlitkaOpenCount_Bitcoin : PlitkaOpenCount_Efir; }
  int32_t& checkOf(int side) override {
    return side == kBitcoin ? PlitkaOpenCount_Proverka_Bitcoin : PlitkaOpenCount_Proverka_Efir;
  }
  int32_t priceOf(int side) const override { return side == kBitcoin ? PlitkaOpenCost_Bitcoin : PlitkaOpenCost_Efir; }
  bool paysIn(int side) const override;
  bool restoresSide(int) const override { return true; }
  std::string_view finishedKey() const override;
  void allPaid() override;
  void refreshLabels() override { PriceTextToString(); }
  void chargeThroughHub(int side) override;
  GameController* hub() const override;

 private:
  void PriceTextToString();
  void PlitkaOpenFinish();
  void showCurrency(eng::TextLabel3D& label, eng::GameObject& icon, const eng::Color& image);
};

}  // namespace game
