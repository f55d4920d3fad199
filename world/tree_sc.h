#pragma once
#include <cstdint>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

namespace game {

class DollarPhysicSC;

// A tree or a stone: 25 foliage pieces, each holding one drop piece. Hits raise its
// progress; each whole unit releases one piece. Used up at 25, replaced 10 s later.
// Children: 0 and 1 the combined meshes, 2..26 the foliage pieces (drop piece as
// child 0 of each), 27 the contact volume, 28 the reward spawner template,
// 29 (trees only) hidden when used up.
class TreeSC : public eng::Behaviour {
 public:
  static constexpr int kPieces = 25;

  TreeSC();

  eng::Ref<eng::Animator> MainAnimator;
  eng::ObjectRef TreePrefab;
  std::vector<eng::ObjectRef> ListvaBox;
  std::vector<eng::Ref<eng::RigidBody>> Dollars;
  std::vector<eng::Ref<DollarPhysicSC>> DollarsSC;
  eng::Ref<eng::BoxCollider> TreeCol;
  float RBCount = 0;
  float ProgressCount = 0;
  float Forse = 120;
  float TreeLvl = 0;
  float Public_TreeLvl = 1;
  eng::ObjectRef PSprefab;
  std::vector<eng::Ref<eng::ParticleEffect>> PSsys;
  eng::ObjectRef Optim_Mesh_1;
  eng::ObjectRef Optim_Mesh_2;
  eng::Ref<eng::CapsuleCollider> C_Col;
  bool Ore = false;

  // One hit: a tree uses (NewAxeForse, DamageKoef_Axe), a stone (PickForse, DamageKoef_Kirka).
  void RubkaVoid(float NewAxeForse, float DamageKoef_Axe, float PickForse, float DamageKoef_Kirka);
  void RewordSpawn(int32_t Type);
  void EndAnim();
  eng::Routine TreeSpawn();

  void start() override;

  static void describe(eng::TypeBuilder<TreeSC>& t);

 private:
  bool setUpPiece(int k);  // false when the piece or its drop piece is missing
  void showFoliage(int from, int to);  // pieces [from, to)
  void release(int i);
};

}  // namespace game
