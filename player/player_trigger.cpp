/*
 * Keeps a list of the nodes in reach and applies each swing to them. Entering a tree or stone
 * starts the chopping animation, lists the node and switches tool if needed; leaving frees its
 * slot and stops the animation once no node is listed. RubkaVoid() walks that list, passing on the
 * levels and damage factors set from outside, and hands out a pending reward.
 */
#include "player/player_trigger.h"

#include "core/game_controller.h"
#include "platform/scene/scene.h"
#include "world/tree_sc.h"
#include "sound/sound_names.h"

namespace game {

namespace {
constexpr eng::Vec3 kBigHitBoxSize{16, 8, 10};
constexpr float kBigHitBoxCentreZ = 4.5f;
constexpr int32_t kRewardBox = 2;

bool isNode(const eng::Collider& c) { return c.object().compareTag("Tree") || c.object().compareTag("Stone"); }
}  // namespace

void PlayerTrigger::start() {
  // A scene file may give the list any length; the hit list always has ten slots.
  TreeSc_Box.resize(kSlots);
  if (auto* hub = findGameController(scene())) GC = hub;
  BC = object().getComponent<eng::BoxCollider>();
  PlayerAnimator = object().getComponent<eng::Animator>();
}

// Slots are freed in any order, so gaps can lie between taken ones and the whole list has to be
// counted.
int PlayerTrigger::listedNodes() const {
  int n = 0;
  for (auto& slot : TreeSc_Box)
    if (slot) ++n;
  return n;
}

void PlayerTrigger::onTriggerEnter(eng::Collider& other) {
  if (!isNode(other)) return;
  if (PlayerAnimator) PlayerAnimator->setBool("Rubka", true);
  // The tag is on the collider's object but the TreeSC on its parent. With all ten slots taken,
  // the node is not listed and swings miss it.
  TreeSC* node = other.object().parent() ? other.object().parent()->getComponent<TreeSC>() : nullptr;
  if (node)
    for (auto& slot : TreeSc_Box)
      if (!slot) {
        slot = node;
        break;
      }
  const bool tree = other.object().compareTag("Tree");
  // Kirka is true for the pickaxe. Tree and pickaxe are both true, stone and axe both false, so
  // equality means the wrong tool; GC hears only of a change.
  if (tree == Kirka) {  // a tree with the pickaxe in hand, or a stone with the axe
    Kirka = !tree;
    if (GC) {
      GC->Kirka = Kirka;
      GC->SmenaTool();
    }
  }
}

void PlayerTrigger::onTriggerExit(eng::Collider& other) {
  if (!isNode(other)) return;
  const eng::GameObject* nodeObject = other.object().parent();
  for (auto& slot : TreeSc_Box)
    if (slot && &slot->object() == nodeObject) {
      slot = eng::Ref<TreeSC>();
      break;
    }
  if (listedNodes() == 0 && PlayerAnimator) PlayerAnimator->setBool("Rubka", false);
}

void PlayerTrigger::RubkaVoid() {
  for (auto& slot : TreeSc_Box) {
    if (!slot) continue;
    TreeSC& node = *slot;
    node.RubkaVoid(Axe_Lvl, float(DamageKoef_Axe), Pick_Lvl, float(DamageKoef_Kirka));
    if (GC) GC->LowVibr();
    if (GC) GC->playSound(sound::kChop);
    // The flag is cleared inside the loop, so one pending reward goes to the first listed node and
    // not to the others hit by the same swing. With no node listed it stays pending.
    if (RewardSpawnBool) {
      node.RewordSpawn(kRewardBox);
      if (GC) {
        GC->playSound(sound::kRewardBox);
        GC->Kirka = Kirka;
        GC->RewardTypeVoid(kRewardBox);
      }
      RewardSpawnBool = false;
    }
  }
}

// One-way: false leaves the box as it is and does not shrink an enlarged one. Only the centre's z
// moves; x and y are kept.
void PlayerTrigger::PlayerTriggerVoid(bool BigAxe) {
  if (!BigAxe || !BC) return;
  BC->setSize(kBigHitBoxSize);
  const eng::Vec3 c = BC->center();
  BC->setCenter(eng::Vec3(c.x, c.y, kBigHitBoxCentreZ));
}

void PlayerTrigger::describe(eng::TypeBuilder<PlayerTrigger>& t) {
  t.field("PlayerAnimator", &PlayerTrigger::PlayerAnimator)
      .field("TreeSc_Box", &PlayerTrigger::TreeSc_Box)
      .field("GC", &PlayerTrigger::GC)
      .field("Axe_Lvl", &PlayerTrigger::Axe_Lvl)
      .field("Pick_Lvl", &PlayerTrigger::Pick_Lvl)
      .field("BC", &PlayerTrigger::BC)
      .field("RewardSpawnBool", &PlayerTrigger::RewardSpawnBool)
      .field("Kirka", &PlayerTrigger::Kirka)
      .field("DamageKoef_Axe", &PlayerTrigger::DamageKoef_Axe)
      .field("DamageKoef_Kirka", &PlayerTrigger::DamageKoef_Kirka);
  t.method("RubkaVoid", &PlayerTrigger::RubkaVoid)
      .method("PlayerTriggerVoid", &PlayerTrigger::PlayerTriggerVoid)
      .method("Axe_Level_Void", &PlayerTrigger::Axe_Level_Void)
      .method("Pick_Level_Void", &PlayerTrigger::Pick_Level_Void)
      .method("DamageKoefVoid_Topor", &PlayerTrigger::DamageKoefVoid_Topor)
      .method("DamageKoefVoid_Kirka", &PlayerTrigger::DamageKoefVoid_Kirka);
}

}  // namespace game
