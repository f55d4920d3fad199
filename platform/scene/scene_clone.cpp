// Copying a subtree with the registered fields of every component. Scenes copy their
// templates this way by the dozen in one frame at start: the copy keeps to flat lists.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace eng {

// Source slot index -> copy, sorted once the tree is copied.
template <class Ref>
class CloneMap {
 public:
  void add(uint32_t sourceIndex, Ref copy) { entries_.emplace_back(sourceIndex, copy); }
  void clear() { entries_.clear(); }
  void seal() {
    std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  const Ref* find(uint32_t sourceIndex) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), sourceIndex,
                               [](const auto& e, uint32_t i) { return e.first < i; });
    return it != entries_.end() && it->first == sourceIndex ? &it->second : nullptr;
  }

 private:
  std::vector<std::pair<uint32_t, Ref>> entries_;
};

struct Scene::CloneWork {
  CloneMap<ObjectRef> objects;
  CloneMap<ComponentRef> components;
  std::vector<std::pair<const Component*, Component*>> pairs;  // source, copy

  void clear() {
    objects.clear();
    components.clear();
    pairs.clear();
  }
};

void Scene::CloneWorkFree::operator()(CloneWork* w) const { delete w; }

namespace {

// References into the copied tree point to the copies; others stay.
FieldValue remapped(FieldValue v, const Scene::CloneWork& work, const Scene& scene) {
  if (auto* o = v.as<ObjectRef>()) {
    if (o->get() && o->scene() == &scene)
      if (const ObjectRef* copy = work.objects.find(o->id().index)) return FieldValue(*copy);
    return v;
  }
  if (auto* c = v.as<ComponentRef>()) {
    if (c->get() && c->scene() == &scene)
      if (const ComponentRef* copy = work.components.find(c->id().index)) return FieldValue(*copy);
    return v;
  }
  if (auto* a = v.as<FieldArray>())
    for (auto& e : *a) e = remapped(std::move(e), work, scene);
  return v;
}

}  // namespace

// Objects and empty components first, so that every reference has its copy to point to.
GameObject* Scene::copyTree(const GameObject& src, GameObject* under, bool isRoot, CloneWork& work) {
  std::string name;
  if (isRoot) {
    static constexpr std::string_view kSuffix = "(Clone)";
    name.reserve(src.name_.size() + kSuffix.size());
    name.append(src.name_).append(kSuffix);
  } else {
    name = src.name_;
  }
  GameObject* dst = createObject(std::move(name), under);
  dst->setTag(src.tag_);
  dst->setLocalPlacement(src.localPosition_, src.localRotation_, src.localScale_);
  dst->setActive(src.activeSelf_);
  work.objects.add(src.id_.index, dst->ref());
  for (auto& c : src.components_) {
    if (!c->type_ || !c->type_->create) {
      services_.log->error("cannot clone a component of an unregistered type on " + src.name_);
      continue;
    }
    Component* copy = dst->attachComponent(c->type_->create());
    copy->type_ = c->type_;
    copy->enabled_ = c->enabled_;
    work.components.add(c->id_.index, ComponentRef(copy));
    work.pairs.emplace_back(c.get(), copy);
  }
  for (auto* ch : src.children_) copyTree(*ch, dst, false, work);
  return dst;
}

GameObject* Scene::clone(const GameObject& source, GameObject* parent) {
  beginLoading();
  CloneWork nested;
  const bool useScratch = !cloneScratchBusy_;
  if (useScratch && !cloneScratch_) cloneScratch_.reset(new CloneWork);
  CloneWork& work = useScratch ? *cloneScratch_ : nested;
  if (useScratch) {
    work.clear();
    cloneScratchBusy_ = true;
  }
  GameObject* root = copyTree(source, parent, true, work);
  work.objects.seal();
  work.components.seal();

  // Named, not bound: clang before 16 cannot capture a structured binding in the lambda.
  for (const auto& pair : work.pairs) {
    const Component* src = pair.first;
    Component* dst = pair.second;
    src->type_->forEachField([&](const FieldInfo& f) {
      if (f.readOnly) return;
      if (f.copy) {
        f.copy(*src, *dst);
        return;
      }
      std::string err;
      if (!f.set(*dst, remapped(f.get(*src), work, *this), err))
        services_.log->error("clone of " + src->type_->name + "." + f.name + ": " + err);
    });
    dst->afterClone(*src);
  }
  if (useScratch) cloneScratchBusy_ = false;

  --loadingDepth_;
  if (!loading()) {
    std::vector<GameObject*> active;
    forEachInSubtree(root, [&](GameObject& o) {
      if (o.activeInHierarchy_) active.push_back(&o);
    });
    onActivated(active);
  }
  return root;
}

}  // namespace eng
