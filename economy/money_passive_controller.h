#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/text_label_3d.h"

namespace game {

class GameController;

// A machine inside a building that produces a currency on its own: once a second it adds
// its speed to its content, up to its capacity, shows both on its label and keeps the
// content in the store. The worker stepping on it collects the whole content. Speed and
// capacity come from the upgrade rows. The washer and the diamond collector show their
// content as a pile that flies to the worker; the two farms throw a burst of coins.
class MoneyPassiveController : public eng::Behaviour {
 public:
  eng::Ref<eng::TextLabel3D> CountText;  // found on the object or its children
  int32_t CustomIndex = 0;               // tells the producers apart in the store
  float Value = 0;                       // produced and not yet collected
  int32_t Stock = 0;                     // capacity; 0 means no cap
  float Speed = 0;                       // added per second
  int32_t Public_Type_Money = 0;         // wallet paid: 0 Money, 1 Bitcoin, 2 Ore, 3 Efir
  int32_t Type = 0;                      // copy taken at scene start; collection uses it
  std::vector<eng::ObjectRef> MoneyVisualBox;  // pile items in fill order
  eng::ObjectRef Coin;                   // coin template of the burst
  eng::Ref<GameController> GC;

  static constexpr double kProductionSecond = 1.0;
  static constexpr int kBurstCoins = 10;
  static constexpr double kBurstGap = 0.05;  // seconds between the coins of a burst

  void SpeedVoid(float speed);
  void StockVoid(float stock);
  void CountToString();
  void MoneyVisualVoid();
  void MoneyVisualResetVoid();
  eng::Routine MoneyPassiveIE();
  eng::Routine MoneyPassiveIE_Stiralka();
  eng::Routine BitcoinVisualGetIE();

  // Whether the scene object's name makes this producer draw a pile.
  bool drawsPile() const;

  void onEnable() override;
  void start() override;
  void onTriggerEnter(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<MoneyPassiveController>& t);

 private:
  eng::Routine produce(bool pile);
  void loadContent();
  void flyPile(int32_t items);
  bool loaded_ = false;  // the saved content has been read since the scene started
};

}  // namespace game
