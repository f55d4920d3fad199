/*
 * Runs a tree or stone from set-up through hits to replacement. start() collects the children into
 * 25 parallel slots, where index k means the same foliage piece, drop body, fall script and burst.
 * RubkaVoid turns a hit into progress and releases the slots between the old count, RBCount, and
 * the new one, ProgressCount. At 25 it starts TreeSpawn, which waits, clones a fresh node from the
 * template and destroys this one. RewordSpawn and EndAnim work beside this path and leave the
 * progress alone.
 */
#include "world/tree_sc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/log.h"
#include "world/dollar_physic_sc.h"
#include "world/node_damage.h"
#include "world/reword_spawn_sc.h"

namespace game {

namespace {
constexpr int kFirstBatch = 12;             // pieces shown singly from the first hit; mesh 2 stands for the rest
constexpr float kLiftForce = 1500;          // newtons over one physics step, up
// Moves the trigger box far from the node without disabling it.
constexpr float kParkedDistance = 500;      // contact volume centre, along its local z, once used up
constexpr float kReleasedEffectScale = 0.75f;
constexpr double kRespawnSeconds = 10;      // game time
constexpr size_t kMesh1Child = 0, kMesh2Child = 1, kFirstPieceChild = 2, kVolumeChild = 27, kSpawnerChild = 28,
                 kTreeOnlyChild = 29;

void setShown(const eng::ObjectRef& o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

TreeSC::TreeSC() : ListvaBox(kPieces), Dollars(kPieces), DollarsSC(kPieces), PSsys(kPieces) {}

void TreeSC::describe(eng::TypeBuilder<TreeSC>& t) {
  t.field("MainAnimator", &TreeSC::MainAnimator);
  t.field("TreePrefab", &TreeSC::TreePrefab);
  t.field("ListvaBox", &TreeSC::ListvaBox);
  t.field("Dollars", &TreeSC::Dollars);
  t.field("DollarsSC", &TreeSC::DollarsSC);
  t.field("TreeCol", &TreeSC::TreeCol);
  t.field("RBCount", &TreeSC::RBCount);
  t.field("ProgressCount", &TreeSC::ProgressCount);
  t.field("Forse", &TreeSC::Forse);
  t.field("TreeLvl", &TreeSC::TreeLvl);
  t.field("Public_TreeLvl", &TreeSC::Public_TreeLvl);
  t.field("PSprefab", &TreeSC::PSprefab);
  t.field("PSsys", &TreeSC::PSsys);
  t.field("Optim_Mesh_1", &TreeSC::Optim_Mesh_1);
  t.field("Optim_Mesh_2", &TreeSC::Optim_Mesh_2);
  t.field("C_Col", &TreeSC::C_Col);
  t.field("Ore", &TreeSC::Ore);
  t.method("RewordSpawn", &TreeSC::RewordSpawn);
  t.method("EndAnim", &TreeSC::EndAnim);
}

// --- set-up ----------------------------------------------------------------------------

void TreeSC::start() {
  eng::GameObject& root = object();
  if (!(Public_TreeLvl > 0))
    scene().services().log->error("TreeSC on " + root.name() + ": Public_TreeLvl must be positive, is " +
                                  std::to_string(Public_TreeLvl));
  // Progress per unit of force: Public_TreeLvl is the total force that uses up the node. With 100
  // this is 0.25, so a hit of force 10 gains 2.5.
  TreeLvl = float(kPieces) / Public_TreeLvl;
  Optim_Mesh_1 = root.childRef(kMesh1Child);
  Optim_Mesh_2 = root.childRef(kMesh2Child);

  // Scene files may give the arrays any length; the node always works on 25 slots.
  ListvaBox.assign(kPieces, {});
  Dollars.assign(kPieces, {});
  DollarsSC.assign(kPieces, {});
  PSsys.assign(kPieces, {});
  int broken = 0;
  // Counts each broken piece but logs only the first, so one bad node gives one message.
  for (int k = 0; k < kPieces; ++k)
    if (!setUpPiece(k) && broken++ == 0)
      scene().services().log->error("TreeSC on " + root.name() + ": foliage piece " + std::to_string(k) +
                                    " (child " + std::to_string(k + 2) +
                                    ") is missing or has no drop piece with a rigid body as its child 0");

  if (eng::GameObject* volume = root.child(kVolumeChild)) TreeCol = volume->getComponent<eng::BoxCollider>();
  MainAnimator = root.getComponent<eng::Animator>();
  C_Col = root.getComponent<eng::CapsuleCollider>();
  if (!TreeCol || !C_Col)
    scene().services().log->error("TreeSC on " + root.name() +
                                  ": needs a box collider on child 27 and a capsule collider on the root");
}

// Fills slot k as far as the children allow. Whatever is missing leaves its reference empty, and
// release() checks each one before using it.
bool TreeSC::setUpPiece(int k) {
  eng::GameObject* foliage = object().child(kFirstPieceChild + size_t(k));
  if (!foliage) return false;
  ListvaBox[size_t(k)] = foliage->ref();
  eng::GameObject* drop = foliage->child(0);
  if (!drop) return false;
  Dollars[size_t(k)] = drop->getComponent<eng::RigidBody>();
  // Set up now, while the piece still hangs in the node, so it records its start height.
  auto* fall = drop->addComponent<DollarPhysicSC>();
  fall->StartVoid();
  fall->setEnabled(false);
  DollarsSC[size_t(k)] = fall;
  if (PSprefab) {
    eng::GameObject* effect = scene().clone(*PSprefab, foliage);
    PSsys[size_t(k)] = effect->getComponent<eng::ParticleEffect>();
  }
  return bool(Dollars[size_t(k)]);
}

// --- hits ------------------------------------------------------------------------------

void TreeSC::RubkaVoid(float NewAxeForse, float DamageKoef_Axe, float PickForse, float DamageKoef_Kirka) {
  const float force = Ore ? PickForse : NewAxeForse;
  const float factor = Ore ? DamageKoef_Kirka : DamageKoef_Axe;

  // A hit that gains nothing leaves progress at 0, so the next hit repeats this with the same
  // result.
  if (ProgressCount == 0) {
    setShown(Optim_Mesh_1, false);
    setShown(Optim_Mesh_2, true);
    showFoliage(0, kFirstBatch);
  }

  if (takesWholeNode(factor)) {
    ProgressCount = float(kPieces);
  } else {
    // Progress never goes back: a negative or undefined gain (bad force or toughness) counts as none.
    const float gain = TreeLvl * force;
    ProgressCount = RBCount + (gain > 0 ? gain : 0.0f);
  }

  // Mesh 2 being active marks that the second batch is still hidden. Without that test, later hits
  // would show foliage again that release() has already hidden. A whole-node hit on a fresh node
  // shows and hides mesh 2 within this one call.
  if (ProgressCount >= kFirstBatch && Optim_Mesh_2 && Optim_Mesh_2->activeSelf()) {
    setShown(Optim_Mesh_2, false);
    showFoliage(kFirstBatch, kPieces);
  }

  if (ProgressCount >= kPieces) {
    // Capped before the conversion to int below, so even a huge gain stays in range.
    ProgressCount = float(kPieces);
    if (TreeCol) TreeCol->setCenter(eng::Vec3(0, 0, kParkedDistance));
    // One replacement per node, however often a used-up node is hit before it goes.
    if (!routineRunning("TreeSpawn")) startRoutine("TreeSpawn", TreeSpawn());
  }

  // Rounding up carries over to the next hit. With a gain of 2.5, the first hit goes to 3 and
  // releases pieces 0 to 2; the second goes from 3 to 5.5, rounds to 6 and releases 3 to 5.
  ProgressCount = std::ceil(ProgressCount);
  // On a node already used up both ends are 25, so nothing is released twice.
  const int first = std::clamp(int(std::ceil(RBCount)), 0, kPieces);
  const int end = std::clamp(int(ProgressCount), 0, kPieces);
  for (int i = first; i < end; ++i) release(i);

  // EndAnim switches the animator off after each hit animation, so each hit has to switch it on
  // again.
  if (MainAnimator) {
    MainAnimator->setEnabled(true);
    MainAnimator->setBool("SpawnBool", true);
  }
  // Updated last, because the release loop starts from the old count.
  RBCount = ProgressCount;
}

void TreeSC::showFoliage(int from, int to) {
  for (int k = from; k < to; ++k) setShown(ListvaBox[size_t(k)], true);
}

// Order matters here. The body must stop being kinematic before forces can move it, and the piece
// and its burst must leave the foliage before the foliage is hidden, or they would vanish with it.
void TreeSC::release(int i) {
  const size_t k = size_t(i);
  if (eng::RigidBody* body = Dollars[k].get()) {
    eng::GameObject& piece = body->object();
    piece.setActive(true);
    body->setKinematic(false);
    body->addForce(eng::Vec3(0, kLiftForce, 0));
    body->addForce(piece.forward() * Forse);
    piece.setParent(nullptr, true);
  }
  if (DollarsSC[k]) DollarsSC[k]->setEnabled(true);
  if (eng::ParticleEffect* effect = PSsys[k].get()) {
    eng::GameObject& burst = effect->object();
    burst.setParent(nullptr, true);
    burst.setLocalScale(eng::Vec3(kReleasedEffectScale));
    effect->play();
  }
  setShown(ListvaBox[k], false);
}

// --- used up ---------------------------------------------------------------------------

eng::Routine TreeSC::TreeSpawn() {
  eng::GameObject& node = object();
  // The used-up node stays in the scene for the whole wait, so its obstacle is switched off now.
  if (C_Col) C_Col->setEnabled(false);
  if (!Ore)
    if (eng::GameObject* extra = node.child(kTreeOnlyChild)) extra->setActive(false);

  co_await eng::WaitSeconds(kRespawnSeconds);

  if (TreePrefab) {
    // Cloned under the same parent, so the replacement belongs to the same spot.
    eng::GameObject* fresh = scene().clone(*TreePrefab, node.parent());
    // Passes the template on, so that every later replacement is cloned from it too.
    if (auto* tree = fresh->getComponent<TreeSC>()) tree->TreePrefab = TreePrefab;
  } else {
    scene().services().log->error("TreeSC on " + node.name() + ": no TreePrefab, the node is not replaced");
  }
  // Released bursts go with the old node.
  for (auto& effect : PSsys)
    if (effect) effect->object().setParent(&node, true);
  scene().destroy(&node);
  stopRoutines("TreeSpawn");
}

// --- reward and animation --------------------------------------------------------------

void TreeSC::RewordSpawn(int32_t Type) {
  eng::GameObject* source = object().child(kSpawnerChild);
  if (!source) {
    scene().services().log->error("TreeSC on " + object().name() + ": no reward spawner (child 28)");
    return;
  }
  // Throwing from a clone leaves the template inactive and unturned. The clone is active before it
  // throws, and stays a child of the node, so it goes when the node does.
  eng::GameObject* spawner = scene().clone(*source, &object());
  spawner->setActive(true);
  if (auto* throwing = spawner->getComponent<RewordSpawnSC>()) throwing->SpawnVoid(Type);
}

// Called by the hit animation's end event; the next hit enables the animator again.
void TreeSC::EndAnim() {
  if (MainAnimator) MainAnimator->setEnabled(false);
}

}  // namespace game
