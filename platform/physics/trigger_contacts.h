#pragma once
// A trigger's memory of the colliders within its reach: for each, the last answer and the
// distance the trigger may travel before that answer could change. A trigger moving through
// a crowd looks only at the contacts whose distance it has used up, in the order they come
// due, not at every collider it holds.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace eng {

struct ColliderRecord;

struct TriggerContact {
  ColliderRecord* other = nullptr;
  uint32_t otherOffCount = 0;  // a collider switched off and on since is a new contact
  uint64_t otherPose = 0;      // its pose version when last looked at
  // The trigger's travel at which the answer may first change, the other standing still.
  double dueAt = 0.0;
  // Its entry on the schedule (infinite: none). An entry earlier than dueAt is put back
  // when it comes up, so that an answer that lasts longer costs no new entry.
  double scheduledAt = std::numeric_limits<double>::infinity();
  uint32_t stamp = 0;      // bumped whenever the contact is made or dropped
  uint64_t lookedAt = 0;   // the pass that last looked at it: once a pass at most
  uint64_t gatheredAt = 0; // the last gathering that found it within the reach
  bool known = false;      // answered before: touching and dueAt mean something
  bool touching = false;
  bool inUse = false;
};

class TriggerContacts {
 public:
  // The slot of the contact with this collider, or kNone.
  static constexpr uint32_t kNone = ~0u;
  uint32_t find(const ColliderRecord* other) const;
  // A new contact, not yet scheduled.
  uint32_t add(ColliderRecord* other);
  void drop(uint32_t slot);
  void clear();

  TriggerContact& operator[](uint32_t slot) { return slots_[slot]; }
  const TriggerContact& operator[](uint32_t slot) const { return slots_[slot]; }
  size_t size() const { return index_.size(); }

  // Looks at the contact again once the trigger's travel reaches its dueAt.
  void schedule(uint32_t slot);
  // The contacts come due by this travel, taken off the schedule.
  void takeDue(double travel, std::vector<uint32_t>& out);

  // Every contact in use, in no particular order.
  template <class F>
  void forEach(F&& f) {
    for (uint32_t s = 0; s < slots_.size(); ++s)
      if (slots_[s].inUse) f(s);
  }

 private:
  struct Due {
    double at;
    uint32_t slot;
    uint32_t stamp;
  };
  static bool later(const Due& a, const Due& b) { return a.at > b.at; }
  bool current(const Due& d) const {
    const TriggerContact& c = slots_[d.slot];
    return c.inUse && c.stamp == d.stamp && c.scheduledAt == d.at;
  }
  void push(uint32_t slot);
  void dropStaleDues();

  std::vector<TriggerContact> slots_;
  std::vector<uint32_t> freeSlots_;
  std::unordered_map<const ColliderRecord*, uint32_t> index_;
  std::vector<Due> dues_;  // a min-heap on `at`; entries not current are stale
};

}  // namespace eng
