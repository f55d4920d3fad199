#pragma once
// The physics world's bookkeeping over Bullet. Private to the physics module.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/block_pool.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/mover_neighbourhood.h"
#include "platform/physics/pair_cache.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/trigger_contacts.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/handle.h"

namespace eng {

class GameObject;
struct BodyRecord;
struct ColliderRecord;

// What a collider is doing at the moment.
enum class ColliderRole : uint8_t {
  Off,          // switched off, its object inactive or going away
  Trigger,      // reports overlaps; not in the Bullet world at all
  StaticSolid,  // its own static object in the Bullet world
  BodySolid,    // part of the shape of the body on its object
  Mover,        // a character mover's capsule, a kinematic object in the Bullet world
};

// What a Bullet collision object stands for, kept in its user index.
enum class BulletOwner : int { None = 0, Collider = 1, Body = 2 };

// Broadphase groups: only dynamic bodies meet anything, so static, kinematic and mover
// objects never make pairs among themselves.
inline constexpr int kGroupStatic = 1 << 6;
inline constexpr int kGroupKinematic = 1 << 7;
inline constexpr int kGroupMover = 1 << 8;
inline constexpr int kGroupDynamic = 1 << 9;
inline constexpr int kMaskDynamic = kGroupStatic | kGroupKinematic | kGroupMover | kGroupDynamic;

struct ColliderRecord {
  Collider* component = nullptr;  // null once destroyed; freed after the next trigger pass
  GameObject* object = nullptr;
  uint64_t serial = 0;            // creation order: the order of reports
  bool isMover = false;
  bool dead = false;
  uint64_t freeAfterPass = 0;

  ColliderRole role = ColliderRole::Off;
  bool syncQueued = false;  // listed for the next sync as changed
  bool seenOn = false;
  uint32_t seenChanges = ~0u;
  uint32_t offCount = 0;
  uint64_t seenTransform = 0;

  ScaledShape scaled;                        // as last built
  std::unique_ptr<btCollisionShape> shape;   // StaticSolid, Mover, BodySolid
  std::unique_ptr<btCollisionObject> bullet; // StaticSolid, Mover
  BodyRecord* body = nullptr;                // BodySolid
  std::unique_ptr<MoverNeighbourhood> neighbourhood;  // Mover: the solids its sweeps may meet

  WorldShape pose;         // valid when poseBuilt == poseVersion
  Aabb bounds;
  uint64_t poseVersion = 1;  // bumped whenever the world volume may have changed
  uint64_t poseBuilt = 0;
  bool poseQueued = false;   // listed for the next trigger pass as changed

  // Trigger: what it knows of the colliders within its reach, a box a little wider than its
  // bounds (its leaf in the trigger tree). Moving within the reach it looks only at what
  // changed near it and at the answers its travel has used up; once it leaves the reach it
  // gathers its contacts again, around where it is.
  TriggerContacts contacts;
  btDbvtNode* triggerLeaf = nullptr;
  Aabb reach;
  double travel = 0.0;     // how far it moved, over every pass, rounded up
  bool regather = false;   // gather the contacts within the reach this pass
  bool retestAll = false;  // changed size or came on: every answer is looked at again
  bool movedNow = false;   // moved since the last pass: answers may have come due
  bool listed = false;     // in the list of triggers the next pass looks at

  // The trigger pass's memory: the pose it last saw and the box it was seen in, so that a
  // change reaches the triggers near where it was and where it is; a trigger that nothing
  // near it changed for sleeps through the pass, its contacts as they were.
  uint64_t passPose = 0;
  Aabb passBox;
  bool passBoxValid = false;
  // Its volume as the trigger pass last saw it and the time before, in pass passMovedAt;
  // how far it moved between them is measured when a contact first asks (movedThisPass).
  WorldShape passShape;
  WorldShape earlierShape;
  bool passShapeValid = false;
  bool earlierShapeValid = false;
  mutable bool passMovedKnown = false;
  mutable float passMoved = 0.0f;
  uint64_t passMovedAt = 0;
  // Trigger: what changed near it since the last pass; only those contacts are looked at
  // (a big trigger such as a magnet moving past must not make its neighbours look again
  // at everything they hold).
  std::vector<ColliderRecord*> nearChanges;
};

struct BodyRecord {
  RigidBody* component = nullptr;
  GameObject* object = nullptr;
  uint64_t serial = 0;
  bool dead = false;
  uint64_t freeAfterPass = 0;

  BlockPool<btRigidBody>::Ptr body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // shapes of colliders that left, until the rebuild
  std::vector<ColliderRecord*> solids;                     // solid colliders switched on, by serial
  bool shapeDirty = true;
  bool syncQueued = false;  // listed for the next sync as changed
  bool inWorld = false;
  bool kinematicInWorld = false;
  bool seenOn = false;
  uint32_t seenChanges = ~0u;
  uint64_t seenTransform = 0;
  Vec3 scale{1, 1, 1};
  Vec3 inertia{1, 1, 1};
  bool integrated = false;  // moved during the current step
};

// One trigger report waiting to be delivered.
struct TriggerEvent {
  Ref<Collider> trigger;
  Ref<Collider> other;
  bool enter = true;
};

// Bullet's discrete world, with bounds kept current by us: after each step (for trigger
// queries and the next step's pairs) and whenever code moves something. Its own pass over
// every object's bounds at the start of a step would only repeat that work, and so would
// its prediction of where bodies go (for continuous collision and swept bounds, both off;
// damping is ours).
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void performDiscreteCollisionDetection() override;
  // Whether a body in the world is awake. With none, a step of Bullet's only keeps its
  // broadphase tree up (restingStep); the rest of it walks every object to change nothing.
  bool anythingAwake() const;
  void restingStep() { computeOverlappingPairs(); }

 protected:
  void predictUnconstraintMotion(btScalar) override {}
  // Speculative contacts for continuous collision, which is off: Bullet would still predict
  // every body's next placement for nothing.
  void createPredictiveContacts(btScalar) override {}
};

// Keeps a body from colliding with the static colliders that ride on its own children.
struct FamilyFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class PhysicsWorldImpl {
 public:
  explicit PhysicsWorldImpl(Scene& scene);
  ~PhysicsWorldImpl();

  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  // A body appeared, went or switched on or off: the colliders of its object change role.
  static void touchColliders(GameObject& object);
  // A component changed a setting or was switched: the next sync looks at it. Only what is
  // so listed, or stands on a watched object that moved, is looked at.
  void queueSync(ColliderRecord& r);
  void queueSync(BodyRecord& b);

  void step(float dt);
  Vec3 moveCharacter(CharacterMover& mover, Vec3 delta, bool& hit);

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float sleepDelay = 0.5f;  // seconds at rest before a body sleeps
  PhysicsStepStats stats;

 private:
  // sync
  // Brings Bullet and the trigger pass up to date with what changed since the last sync:
  // the colliders, then (withBodies) the bodies, each in creation order.
  void syncChanged(bool withBodies);
  // The same for a mover's sweep, which sees solids only: triggers that only moved wait for
  // the step's own sync (the worker's move would move them again before it).
  void syncSolids();
  // Whether all that changed since the collider's last sync is where its object stands.
  static bool onlyMoved(const ColliderRecord& r);
  void takeMovedObjects();
  void watchObject(GameObject& object, ColliderRecord* collider, BodyRecord* body);
  void unwatchObject(GameObject& object, ColliderRecord* collider, BodyRecord* body);
  void syncCollider(ColliderRecord& r);
  void syncBody(BodyRecord& b);
  void leaveRole(ColliderRecord& r);
  void enterRole(ColliderRecord& r, ColliderRole role, BodyRecord* body);
  void placeOwnObject(ColliderRecord& r, bool shapeChanged);
  void rebuildBodyShape(BodyRecord& b);
  void markShapeDirty(BodyRecord& b);  // rebuilt at the body's next sync
  void applyMassAndMode(BodyRecord& b);
  void updateWorldMembership(BodyRecord& b, bool forceReadd);
  void wakeBodiesIn(const Aabb& box);
  void forgetContacts(btCollisionObject& object);
  void leaveWorld(BodyRecord& b);
  BodyRecord* bodyOn(GameObject& object) const;
  const WorldShape& poseOf(ColliderRecord& r);
  // The world volume may have changed: the next trigger pass looks at it, and only the
  // colliders so listed, not every collider in the scene.
  void touchPose(ColliderRecord& r);
  // A solid a mover may meet is about to change or just changed, with its bounds in the
  // broadphase: the movers near it gather their neighbourhood again.
  void noteSolid(const btCollisionObject& o, const GameObject& owner);

  // step
  void integrateVelocities(float dt);
  void integrateDetached(float dt);
  void writeBack(float dt);

  // triggers
  void addTrigger(ColliderRecord& r);
  void removeTrigger(ColliderRecord& r);
  void placeTrigger(ColliderRecord& r);
  void wakeTriggersNearChanges();
  void detectTriggers();
  void noteOwnMove(ColliderRecord& trigger);
  void listTrigger(ColliderRecord& trigger);  // the next pass looks at it
  void gatherCandidates(ColliderRecord& trigger, std::vector<ColliderRecord*>& out);
  // The contacts whose answer may have changed this pass, as slots of trigger.contacts.
  void contactsToLookAt(ColliderRecord& trigger, std::vector<ColliderRecord*>& exits, std::vector<uint32_t>& out);
  void regatherContacts(ColliderRecord& trigger, std::vector<ColliderRecord*>& exits, std::vector<uint32_t>& out);
  void lookAgain(ColliderRecord& trigger, uint32_t slot, std::vector<ColliderRecord*>& exits,
                 std::vector<ColliderRecord*>& enters);
  OverlapAnswer freshAnswer(ColliderRecord& trigger, ColliderRecord& other);
  // How far it moved in this pass; infinite when that is not known.
  float movedThisPass(const ColliderRecord& r, uint64_t seenVersion) const;
  const Aabb& poseOfBounds(ColliderRecord& r);
  void deliver(std::vector<TriggerEvent>& events);
  void compact();

  Scene& scene_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  PartneredPairCache pairCache_;  // outlives the broadphase that points at it
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  FamilyFilter familyFilter_;  // outlives the world that points at it
  StepWorld world_;
  btEmptyShape emptyShape_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // by serial
  // Bodies and their records each in creation order in memory; the pools outlive them.
  BlockPool<btRigidBody> bulletBodyPool_;
  BlockPool<BodyRecord> bodyRecordPool_;
  std::vector<BlockPool<BodyRecord>::Ptr> bodies_;  // by serial
  std::vector<ColliderRecord*> triggers_;                   // role Trigger, by serial
  std::vector<ColliderRecord*> movers_;                     // role Mover
  std::vector<ColliderRecord*> triggersToLook_;             // with something to look at
  btDbvt triggerTree_;  // bounds of the triggers: they are not in Bullet's world
  uint64_t nextSerial_ = 1;
  uint64_t triggerPass_ = 0;
  bool anyDead_ = false;
  bool mayBeAsleep_ = false;  // some dynamic body in the world sleeps (as of the last step)

  // What stands on each watched object: its colliders and its body.
  struct Watched {
    std::vector<ColliderRecord*> colliders;
    BodyRecord* body = nullptr;
  };
  std::unordered_map<const GameObject*, Watched> watched_;
  std::vector<GameObject*> moved_;             // scratch of takeMovedObjects
  std::vector<ColliderRecord*> colliderQueue_; // changed since the last sync
  std::vector<BodyRecord*> bodyQueue_;
  std::vector<ColliderRecord*> colliderWork_;  // scratch of syncChanged
  std::vector<BodyRecord*> bodyWork_;
  std::vector<ColliderRecord*> colliderKept_;  // scratch of syncSolids
  std::vector<ColliderRecord*> poseChanged_;   // touched since the last trigger pass
  std::vector<ColliderRecord*> poseWalk_;      // scratch of wakeTriggersNearChanges
  std::vector<ColliderRecord*> candidates_;  // scratch
  std::vector<uint32_t> contactWork_;        // scratch
  std::vector<TriggerEvent> events_;
};

}  // namespace eng
