/*
 * Keeps an object's place in the hierarchy, its transform and its active state in step with each
 * other and with the scene. Local position, rotation and scale are what is stored; the world
 * matrix is a cache that setters mark stale down the subtree and localToWorld rebuilds when asked.
 * Changes to the parent or the active flag gather the objects whose effective state flipped and
 * hand them to the scene, which runs the component hooks.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/base/assert.h"
#include "platform/scene/scene.h"

namespace eng {

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  // The entry under the old tag stays listed; the scene drops it when it next tidies that list.
  scene_->noteTag(*this);
}

GameObject::GameObject(Scene& scene, SlotId id, std::string name)
    : scene_(&scene), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

ObjectRef GameObject::parentRef() const { return parent_ ? parent_->ref() : ObjectRef(); }

GameObject* GameObject::child(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

ObjectRef GameObject::childRef(size_t index) const {
  GameObject* c = child(index);
  return c ? c->ref() : ObjectRef();
}

size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  return size_t(std::find(list.begin(), list.end(), this) - list.begin());
}

// Strict: an object is not its own descendant, which is why moveUnder tests for itself separately.
bool GameObject::isDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  ENG_ASSERT(!parent || parent->scene_ == scene_, "re-parented an object under a parent of another scene");
  if (scene_->walking()) {
    // The scene replays the request through setParent, so it is checked again against the
    // hierarchy as it stands by then.
    scene_->deferParent(*this, parent, keepWorld);
    return;
  }
  moveUnder(parent, keepWorld);
}

void GameObject::moveUnder(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->isDescendantOf(this))) return;  // would make a cycle
  // A copy, taken while the old parent is still linked: detaching clears parent_, and the cache is
  // rebuilt later.
  const Mat4 world = localToWorld();
  scene_->detachFromParent(this);
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(this);
  scene_->order_.placeMoved(*this);
  if (keepWorld) {
    // With an unrotated, unscaled parent at x = 10, an object at world x = 12 gets local x = 2.
    const Mat4 local = parent ? glm::inverse(parent->localToWorld()) * world : world;
    // Decompose: translation, rotation from the normalised basis, scale from its lengths.
    Vec3 s(glm::length(Vec3(local[0])), glm::length(Vec3(local[1])), glm::length(Vec3(local[2])));
    // An axis of zero length is divided by 1 instead, so it gives a zero column and no division by
    // zero.
    glm::mat3 rot(Vec3(local[0]) / (s.x == 0 ? 1 : s.x), Vec3(local[1]) / (s.y == 0 ? 1 : s.y),
                  Vec3(local[2]) / (s.z == 0 ? 1 : s.z));
    localPosition_ = Vec3(local[3]);
    localRotation_ = glm::normalize(glm::quat_cast(rot));
    localScale_ = s;
  }
  markTransformDirty();

  // Moving under an inactive parent (or out of one) changes the active state at once.
  std::vector<GameObject*> changed;
  refreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, changed);
  if (!changed.empty()) {
    // The listed objects all flipped the same way as this one, so its own flag picks the hook.
    if (activeInHierarchy_)
      scene_->onActivated(changed);
    else
      scene_->onDeactivated(changed);
  }
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<GameObject*> changed;
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
  // Under an inactive parent only the object's own flag changes, and no hook runs.
  if (changed.empty()) return;
  if (active)
    scene_->onActivated(changed);
  else
    scene_->onDeactivated(changed);
}

void GameObject::refreshActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // children keep theirs too
  activeInHierarchy_ = now;
  // Parents are listed before their children, so hooks run from the top down.
  changed.push_back(this);
  for (auto* c : children_) c->refreshActiveInHierarchy(now, changed);
}

void GameObject::markTransformDirty() {
  // There is no early return for a matrix that is already stale: the version must still grow, and
  // each call walks the whole subtree.
  ++transformVersion_;
  worldDirty_ = true;
  if (watchers_ > 0) noteWatchedChange();
  for (auto* c : children_) c->markTransformDirty();
}

void GameObject::noteWatchedChange() {
  // One entry per object until takeWatchedChanges clears the flag, however often it moves in
  // between.
  if (watchedChangeNoted_) return;
  watchedChangeNoted_ = true;
  scene_->watchedChanges_.push_back(id_);
}

void GameObject::unwatch() {
  ENG_ASSERT(watchers_ > 0, "unwatched an object nobody watches");
  --watchers_;
}

void GameObject::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markTransformDirty();
}
void GameObject::setLocalRotation(Quat q) {
  localRotation_ = q;
  markTransformDirty();
}
void GameObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  markTransformDirty();
}
// Sets all three values for one walk of the subtree, where the single setters would take three.
void GameObject::setLocalPlacement(Vec3 p, Quat q, Vec3 s) {
  localPosition_ = p;
  localRotation_ = q;
  localScale_ = s;
  markTransformDirty();
}

const Mat4& GameObject::localToWorld() const {
  if (worldDirty_) {
    // Translation * rotation * scale written straight into the columns, and the parent's
    // matrix (always affine: last row 0, 0, 0, 1) applied without the terms that row makes
    // zero: the very values of the full 4x4 products, at a fraction of the work.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Vec3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
    if (!parent_) {
      localToWorld_ = Mat4(Vec4(c0, 0), Vec4(c1, 0), Vec4(c2, 0), Vec4(localPosition_, 1));
    } else {
      // A stale parent rebuilds itself first, so one call brings the whole chain of ancestors up
      // to date.
      const Mat4& p = parent_->localToWorld();
      auto apply = [&p](Vec3 c) { return p[0] * c.x + p[1] * c.y + p[2] * c.z; };
      const Vec3 t = localPosition_;
      // Only the position takes the parent's translation p[3]. With a parent at x = 10 scaled by
      // 2, local x = 3 lands at 2 * 3 + 10 = 16.
      localToWorld_ = Mat4(apply(c0), apply(c1), apply(c2), p[0] * t.x + p[1] * t.y + p[2] * t.z + p[3]);
    }
    worldDirty_ = false;
  }
  return localToWorld_;
}

Vec3 GameObject::position() const { return Vec3(localToWorld()[3]); }

// Composed from quaternions up the chain, not read from the matrix, whose columns also carry
// scale.
Quat GameObject::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 GameObject::lossyScale() const {
  const Mat4& m = localToWorld();
  // Lengths have no sign: a root with local scale x = -2 reads as 2.
  return Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
}

void GameObject::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1)) : world);
}

void GameObject::setRotation(Quat world) {
  setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

void GameObject::setPositionAndRotation(Vec3 world, Quat rotation) {
  if (parent_) {
    localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1));
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * rotation);
  } else {
    localPosition_ = world;
    localRotation_ = rotation;
  }
  markTransformDirty();
}

void GameObject::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 d = worldTarget - position();
  // A target within a millionth of a unit gives no usable direction, so the rotation stays as it
  // is.
  if (glm::length2(d) < 1e-12f) return;
  setRotation(lookRotation(d, worldUp));
}

Component* GameObject::attachComponent(std::unique_ptr<Component> component, TypeKey type) {
  ENG_ASSERT(component, "attached a null component");
  Component* c = component.get();
  ENG_ASSERT(!c->object_, "attached a component that already belongs to an object");
  c->object_ = this;
  if (type && !c->type_) c->type_ = scene_->types().find(type);
  // Ownership moves before registration, because registering may wake the component at once and
  // its awake hook must find it on the object.
  components_.push_back(std::move(component));
  c->onAttached();
  scene_->registerComponent(*this, *c);
  return c;
}

}  // namespace eng
