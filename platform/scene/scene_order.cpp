/*
 * Keeps a flat, sorted list of the live components that have update hooks, ordered by their
 * object's key and then by attach serial. Tree changes only write keys, queue ids in added_ and
 * set flags; current() later turns these into edits of the list. Removal is the exception: it
 * blanks the entry at once, and must come before a component is freed because entries hold raw
 * pointers.
 */
#include "platform/scene/scene_order.h"

#include <algorithm>
#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace eng {

namespace {

bool before(const SceneOrder::Entry& a, const SceneOrder::Entry& b) {
  return a.key != b.key ? a.key < b.key : a.serial < b.serial;
}

GameObject* lastInSubtree(GameObject* o) {
  while (!o->children().empty()) o = o->children().back();
  return o;
}

template <class Fn>
void preorder(GameObject* o, Fn& fn) {
  fn(*o);
  for (GameObject* c : o->children()) preorder(c, fn);
}

}  // namespace

void SceneOrder::place(GameObject& o, bool subtree) {
  const std::vector<GameObject*>& roots = scene_.roots();
  const std::vector<GameObject*>& siblings = o.parent_ ? o.parent_->children_ : roots;
  // `o` is the last of its siblings: it follows its previous sibling's subtree, or its parent.
  GameObject* previous = siblings.size() >= 2 ? lastInSubtree(siblings[siblings.size() - 2]) : o.parent_;
  // It comes before the next sibling of its nearest ancestor that has one; mostly there is
  // none, or the ancestor is the last of its list, and nothing is searched.
  GameObject* next = nullptr;
  for (GameObject* x = o.parent_; x && !next; x = x->parent_) {
    const std::vector<GameObject*>& list = x->parent_ ? x->parent_->children_ : roots;
    if (list.back() == x) continue;
    auto it = std::find(list.begin(), list.end(), x);
    if (it != list.end()) next = *(it + 1);
  }

  uint64_t count = 0;
  if (subtree) {
    auto tally = [&](GameObject&) { ++count; };
    preorder(&o, tally);
  } else {
    count = 1;
  }
  const uint64_t low = previous ? previous->orderKey_ : 0;
  uint64_t step = 0;
  // One object in a gap of 2^32 takes a step of 2^32 / 32 = 2^27, leaving 31/32 of the gap for the
  // next one.
  if (next) {
    // A fraction of the gap, not its middle, so that many objects appended at one place
    // in turn still find room.
    if (next->orderKey_ > low) step = (next->orderKey_ - low) / (16 * (count + 1));
  } else if (low <= std::numeric_limits<uint64_t>::max() - kGap * (count + 1)) {
    step = kGap;
  }
  // The gap was under 16 * (count + 1), or the keys would pass the 64-bit limit. `o` is already
  // linked into the tree, so the fresh layout covers it too.
  if (step == 0) {
    relabel();
    return;
  }
  uint64_t key = low;
  auto assign = [&](GameObject& x) {
    key += step;
    x.orderKey_ = key;
    if (!subtree) return;
    for (auto& c : x.components_)
      if (c->live_ && c->updateHooks()) added_.push_back(c->id_);
  };
  if (subtree) {
    preorder(&o, assign);
    // The subtree's old entries still carry the former keys; this makes current() drop them before
    // the queued ids are merged back.
    moved_ = true;
  } else {
    assign(o);
  }
}

void SceneOrder::relabel() {
  uint64_t key = 0;
  auto assign = [&](GameObject& x) {
    key += kGap;
    x.orderKey_ = key;
  };
  for (GameObject* r : scene_.roots()) preorder(r, assign);
  // The entries still hold the old keys, so they are collected again instead of merged.
  rebuild_ = true;
  ++relabels_;
}

void SceneOrder::componentAttached(Component& c) { c.orderSerial_ = nextSerial_++; }

void SceneOrder::componentLive(Component& c) {
  if (c.updateHooks()) added_.push_back(c.id_);
}

size_t SceneOrder::indexAfter(const Entry& e) const {
  return size_t(std::upper_bound(entries_.begin(), entries_.end(), e, before) - entries_.begin());
}

void SceneOrder::componentRemoved(Component& c) {
  if (!c.inOrder_) return;
  c.inOrder_ = false;
  // Searched by sortedKey_, the key the entry was filed under, since the object may have moved
  // since.
  const Entry probe{c.sortedKey_, c.orderSerial_, nullptr, 0};
  auto it = std::lower_bound(entries_.begin(), entries_.end(), probe, before);
  if (it != entries_.end() && it->component == &c) {
    // Blanked, not erased: key and serial stay, so the list remains sorted and other entries keep
    // their index.
    it->component = nullptr;
    ++removed_;
  }
}

void SceneOrder::rebuildEntries() {
  entries_.clear();
  auto collect = [&](GameObject& o) {
    for (auto& c : o.components_) {
      const uint8_t hooks = c->updateHooks();
      if (!hooks || !c->live_) continue;
      entries_.push_back({o.orderKey_, c->orderSerial_, c.get(), hooks});
      c->inOrder_ = true;
      c->sortedKey_ = o.orderKey_;
    }
  };
  // The walk meets objects by rising key, so no sort is needed as long as components_ runs in
  // attach order. It finds the queued components too, so added_ can be dropped.
  for (GameObject* r : scene_.roots()) preorder(r, collect);
  added_.clear();
  removed_ = 0;
  moved_ = false;
  rebuild_ = false;
}

const std::vector<SceneOrder::Entry>& SceneOrder::current() {
  if (rebuild_) {
    rebuildEntries();
    return entries_;
  }
  // With 100 entries, 25 blanks are tolerated and the 26th triggers a sweep.
  if (moved_ || removed_ * 4 > entries_.size()) {
    // Drop what went and what moved; moved components come back through added_.
    std::erase_if(entries_, [](const Entry& e) {
      if (!e.component) return true;
      if (e.key == e.component->object_->orderKey_) return false;
      e.component->inOrder_ = false;
      return true;
    });
    removed_ = 0;
    moved_ = false;
  }
  if (added_.empty()) return entries_;

  std::vector<Entry> fresh;
  fresh.reserve(added_.size());
  for (SlotId id : added_) {
    Component* c = scene_.component(id);
    if (!c || !c->live_) continue;  // removed or switched off again before it ever ran
    const uint64_t key = c->object_->orderKey_;
    if (c->inOrder_ && c->sortedKey_ == key) continue;  // already in place
    fresh.push_back({key, c->orderSerial_, c, c->updateHooks()});
  }
  added_.clear();
  std::sort(fresh.begin(), fresh.end(), before);
  // A component switched on, off and on again before a refresh is queued twice; equal key and
  // serial put the copies side by side.
  fresh.erase(std::unique(fresh.begin(), fresh.end(),
                          [](const Entry& a, const Entry& b) { return a.component == b.component; }),
              fresh.end());
  if (fresh.empty()) return entries_;
  for (const Entry& e : fresh) {
    e.component->inOrder_ = true;
    e.component->sortedKey_ = e.key;
  }
  const bool atEnd = entries_.empty() || before(entries_.back(), fresh.front());
  const auto middle = std::ptrdiff_t(entries_.size());
  entries_.insert(entries_.end(), fresh.begin(), fresh.end());
  if (!atEnd) std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(), before);
  return entries_;
}

}  // namespace eng
