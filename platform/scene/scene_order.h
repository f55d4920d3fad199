#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/handle.h"

namespace eng {

class Component;
class GameObject;
class Scene;

// The live components (enabled, on an active object) that have step or frame hooks of their
// own, kept in scene order (roots in order, each
// followed by its subtree; an object's components in the order they were attached) without
// walking the scene on every change.
//
// Every object carries a key that grows along scene order. A new or moved subtree takes keys
// in the gap between the object before it and the one after it; only when a gap is used up
// are all keys laid out afresh (one walk, rare). The list itself is brought up to date at
// most once per hook pass: stale entries are dropped, new ones sorted and merged in.
class SceneOrder {
 public:
  struct Entry {
    uint64_t key = 0;     // the object's key when the entry was made
    uint64_t serial = 0;  // the component's attach serial: the order on one object
    Component* component = nullptr;  // null once removed
    uint8_t hooks = 0;               // its UpdateHook bits: a pass skips the others unread
  };

  explicit SceneOrder(Scene& scene) : scene_(scene) {}

  // `o` was just appended as the last child of its parent (or as the last root).
  void placeNew(GameObject& o) { place(o, false); }
  // `o` and its subtree were just re-attached as the last child of their new parent.
  void placeMoved(GameObject& o) { place(o, true); }
  void componentAttached(Component& c);  // takes its place among its object's components
  void componentLive(Component& c);      // enabled: joins at the next refresh
  void componentRemoved(Component& c);   // disabled or gone

  // The entries in scene order; skip null components.
  const std::vector<Entry>& current();
  // The index of the first entry of current() after `e`'s place (`e` need not be there).
  size_t indexAfter(const Entry& e) const;

  // Whole-scene key layouts so far, for tests and benchmarks.
  uint64_t relabels() const { return relabels_; }

 private:
  static constexpr uint64_t kGap = uint64_t(1) << 32;

  void place(GameObject& o, bool subtree);
  void relabel();
  void rebuildEntries();

  Scene& scene_;
  std::vector<Entry> entries_;
  std::vector<SlotId> added_;  // components to (re)insert at the next refresh
  size_t removed_ = 0;         // null entries
  bool moved_ = false;         // some keys changed: entries may be stale
  bool rebuild_ = false;       // keys laid out afresh: entries are rebuilt whole
  uint64_t nextSerial_ = 1;
  uint64_t relabels_ = 0;
};

}  // namespace eng
