/*
 * Turns pieces that enter the trigger into credited gains and pop-up texts. onTriggerEnter()
 * retags a piece and gives it a mover that refers back to this magnet; the four Plus methods take
 * an amount, write a label, show one pop-up and credit GC. Money and ore share Score as a running
 * total that ResetIE() clears after a pause, while the two payouts overwrite it and zero it at
 * once. Separately, frame() keeps the score panels turned to the camera.
 */
#include "player/player_magnite.h"

#include <array>
#include <optional>

#include "core/amount_text.h"
#include "core/game_controller.h"
#include "platform/base/saturating.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "player/magnite_mover.h"
#include "player/popup_line.h"
#include "world/piece_kind.h"

namespace game {

namespace {

constexpr int32_t kThousands = 1000;
constexpr double kScoreReset = 1.5;

// Local x of the label and its icon for a text of this length, counting the leading plus and
// space: a score of 50 makes four characters.
struct LabelLayout {
  size_t length;
  float label;
  float icon;
};
constexpr std::array<LabelLayout, 5> kLayouts{{
    {3, 3.27f, 3.27f},
    {4, 2.2f, 4.05f},
    {5, 2.1f, 5.0f},
    {6, 2.0f, 5.2f},
    {7, 2.0f, 6.0f},
}};

void show(const eng::Ref<eng::Animator>& popup, bool on) {
  if (popup) popup->object().setActive(on);
}

void setLocalX(eng::GameObject& o, float x) {
  eng::Vec3 p = o.localPosition();
  p.x = x;
  o.setLocalPosition(p);
}

}  // namespace

void PlayerMagnite::start() {
  PM = this;
  CC = object().getComponent<eng::CapsuleCollider>();
  if (auto* hub = findGameController(scene())) GC = hub;
}

// The level is added to the base radius of 29, so level 3 gives 32. The collider is looked up here
// too, so the call also works before start() has run.
void PlayerMagnite::Magnet_Level_Void(float Magnet_Level_New) {
  Magnet_Lvl = Magnet_Level_New;
  if (!CC) CC = object().getComponent<eng::CapsuleCollider>();
  if (CC) CC->setRadius(Magnet_Lvl + kBaseRadius);
}

void PlayerMagnite::frame() {
  if (!CameraTransform) return;
  const eng::Vec3 eye = CameraTransform->position();
  const std::array<const eng::ObjectRef*, 4> panels = {&ScorePanel, &ScorePanelB, &ScorePanelO, &ScorePanelE};
  for (size_t i = 0; i < panels.size(); ++i) {
    eng::GameObject* panel = panels[i]->get();
    if (!panel) continue;
    // An empty entry never equals a live panel, so a panel is turned the first time it is seen.
    Facing& last = facing_[i];
    // Turning dirties the panel's whole subtree: skip it while nothing that aims it moved.
    if (last.panel == *panels[i] && last.eye == eye && last.transformVersion == panel->transformVersion()) continue;
    panel->lookAt(eye);
    // The version is read again after lookAt(), so a change made by the turn itself is not taken
    // for a move on the next frame.
    last = {*panels[i], eye, panel->transformVersion()};
  }
}

void PlayerMagnite::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& piece = other.object();
  const PieceKind* kind = pieceKindOfTag(piece.tag());
  if (!kind) return;
  piece.setTag(std::string(kind->caughtTag));  // never caught twice
  auto* mover = piece.addComponent<MagniteMover>();
  mover->PlayerTransform = object().ref();
  mover->PM = this;
}

void PlayerMagnite::hidePopups(bool coinsLast) {
  show(TextAnimatorO, false);
  show(TextAnimatorE, false);
  if (coinsLast) {
    show(TextAnimator, false);
    show(TextAnimatorB, false);
  } else {
    show(TextAnimatorB, false);
    show(TextAnimator, false);
  }
}

void PlayerMagnite::showPiece(const eng::Ref<eng::Animator>& popup, const eng::Ref<eng::TextLabel3D>& label,
                              int32_t amount) {
  // Money and diamonds add up in one running total.
  hidePopups(false);
  // Added before the label is written, so the label shows the total: 30 and then 20 reads "+ 50".
  // The sum stops at the int32 limit instead of wrapping.
  Score = eng::saturatingAdd(Score, amount);
  if (label) ScoreToString(*label);
  show(popup, true);
}

void PlayerMagnite::showPayout(const eng::Ref<eng::Animator>& popup, const eng::Ref<eng::TextLabel3D>& label,
                               int32_t amount) {
  // Coin payouts show alone; the running total is cleared once the wallet has it.
  hidePopups(true);
  Score = amount;
  if (label) ScoreToString(*label);
  show(popup, true);
}

// Dropping the earlier wait gives each gain a full 1.5 seconds: with gains at 0 and 1 second, the
// total clears at 2.5, not in mid-run at 1.5.
void PlayerMagnite::restartReset() {
  stopRoutines("ResetIE");
  startRoutine("ResetIE", ResetIE());
}

void PlayerMagnite::MoneyPlus(int32_t PlusInt) {
  showPiece(TextAnimator, ScoreText_Text, PlusInt);
  // GC gets this gain alone; the running total is only for display.
  if (GC) GC->MoneyPlus(PlusInt);
  restartReset();
}

void PlayerMagnite::OrePlus(int32_t PlusInt) {
  showPiece(TextAnimatorO, ScoreText_TextO, PlusInt);
  if (GC) GC->OrePlus(PlusInt);
  restartReset();
}

void PlayerMagnite::BitcoinPlus(int32_t PlusInt) {
  showPayout(TextAnimatorB, ScoreText_TextB, PlusInt);
  if (GC) GC->BitcoinPlus(PlusInt);
  // The label already holds its text, so zeroing here leaves the pop-up as it is and makes the
  // next money or ore gain count from nothing.
  Score = 0;
}

void PlayerMagnite::EfirPlus(int32_t PlusInt) {
  showPayout(TextAnimatorE, ScoreText_TextE, PlusInt);
  if (GC) GC->EfirPlus(PlusInt);
  Score = 0;
}

eng::Routine PlayerMagnite::ResetIE() {
  co_await eng::WaitSeconds(kScoreReset);
  Score = 0;
  stopRoutines("ResetIE");
}

void PlayerMagnite::ScoreToString(eng::TextLabel3D& _Text) {
  std::string text = "+ ";
  if (Score >= kThousands)
    text += formatOneDecimal(float(Score) / 1000.0f) + "K";
  else
    text += std::to_string(Score);
  _Text.text = text;
  scene().services().log->debug(std::string(kPopupLinePrefix) + text);
  // Wider texts need other offsets: 250 reads "+ 250", five characters, so the label goes to 2.1
  // and its icon to 5.0. A length outside the table leaves both where they were.
  for (const auto& layout : kLayouts) {
    if (layout.length != text.size()) continue;
    setLocalX(_Text.object(), layout.label);
    if (auto* icon = _Text.object().child(0)) setLocalX(*icon, layout.icon);
  }
}

void PlayerMagnite::describe(eng::TypeBuilder<PlayerMagnite>& t) {
  t.field("CameraTransform", &PlayerMagnite::CameraTransform)
      .field("TextAnimator", &PlayerMagnite::TextAnimator)
      .field("TextAnimatorB", &PlayerMagnite::TextAnimatorB)
      .field("TextAnimatorO", &PlayerMagnite::TextAnimatorO)
      .field("TextAnimatorE", &PlayerMagnite::TextAnimatorE)
      .field("ScorePanel", &PlayerMagnite::ScorePanel)
      .field("ScorePanelB", &PlayerMagnite::ScorePanelB)
      .field("ScorePanelO", &PlayerMagnite::ScorePanelO)
      .field("ScorePanelE", &PlayerMagnite::ScorePanelE)
      .field("ScoreText_Text", &PlayerMagnite::ScoreText_Text)
      .field("ScoreText_TextB", &PlayerMagnite::ScoreText_TextB)
      .field("ScoreText_TextO", &PlayerMagnite::ScoreText_TextO)
      .field("ScoreText_TextE", &PlayerMagnite::ScoreText_TextE)
      .field("Score", &PlayerMagnite::Score)
      .field("Magnet_Lvl", &PlayerMagnite::Magnet_Lvl)
      .field("PM", &PlayerMagnite::PM)
      .field("GC", &PlayerMagnite::GC)
      .field("CC", &PlayerMagnite::CC);
  t.method("Magnet_Level_Void", &PlayerMagnite::Magnet_Level_Void)
      .method("MoneyPlus", &PlayerMagnite::MoneyPlus)
      .method("OrePlus", &PlayerMagnite::OrePlus)
      .method("BitcoinPlus", &PlayerMagnite::BitcoinPlus)
      .method("EfirPlus", &PlayerMagnite::EfirPlus);
}

}  // namespace game
