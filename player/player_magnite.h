#pragma once
#include <array>
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/text_label_3d.h"

namespace game {

class GameController;

// The magnet around the worker: catches collectable pieces that enter its capsule,
// credits them on arrival and shows the running gain in the score pop-ups.
class PlayerMagnite : public eng::Behaviour {
 public:
  eng::ObjectRef CameraTransform;
  eng::Ref<eng::Animator> TextAnimator, TextAnimatorB, TextAnimatorO, TextAnimatorE;
  eng::ObjectRef ScorePanel, ScorePanelB, ScorePanelO, ScorePanelE;
  eng::Ref<eng::TextLabel3D> ScoreText_Text, ScoreText_TextB, ScoreText_TextO, ScoreText_TextE;
  int32_t Score = 0;
  float Magnet_Lvl = 0;
  eng::Ref<PlayerMagnite> PM;
  eng::Ref<GameController> GC;
  eng::Ref<eng::CapsuleCollider> CC;

  static constexpr float kBaseRadius = 29;

  void Magnet_Level_Void(float Magnet_Level_New);
  void MoneyPlus(int32_t PlusInt);
  void OrePlus(int32_t PlusInt);
  void BitcoinPlus(int32_t PlusInt);
  void EfirPlus(int32_t PlusInt);
  void ScoreToString(eng::TextLabel3D& _Text);
  eng::Routine ResetIE();

  void start() override;
  void frame() override;
  void onTriggerEnter(eng::Collider& other) override;

  static void describe(eng::TypeBuilder<PlayerMagnite>& t);

 private:
  // Hides the four pop-ups: diamonds, etcoin, then bitcoin and money (or money and bitcoin).
  void hidePopups(bool coinsLast);
  void showPiece(const eng::Ref<eng::Animator>& popup, const eng::Ref<eng::TextLabel3D>& label, int32_t amount);
  void showPayout(const eng::Ref<eng::Animator>& popup, const eng::Ref<eng::TextLabel3D>& label, int32_t amount);
  void restartReset();

  // Where each score panel was last turned to: a panel whose placement (its own or an
  // ancestor's) and whose eye are unchanged already faces it.
  struct Facing {
    eng::ObjectRef panel;
    eng::Vec3 eye{0};
    uint64_t transformVersion = 0;
  };
  std::array<Facing, 4> facing_;
};

}  // namespace game
