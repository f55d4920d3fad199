#include "platform/physics/trigger_contacts.h"

#include <algorithm>
#include <limits>

namespace eng {

uint32_t TriggerContacts::find(const ColliderRecord* other) const {
  auto it = index_.find(other);
  return it == index_.end() ? kNone : it->second;
}

uint32_t TriggerContacts::add(ColliderRecord* other) {
  uint32_t slot;
  if (freeSlots_.empty()) {
    slot = uint32_t(slots_.size());
    slots_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  TriggerContact& c = slots_[slot];
  const uint32_t stamp = c.stamp + 1;
  c = TriggerContact{};
  c.other = other;
  c.stamp = stamp;
  c.inUse = true;
  index_.emplace(other, slot);
  return slot;
}

void TriggerContacts::drop(uint32_t slot) {
  TriggerContact& c = slots_[slot];
  index_.erase(c.other);
  c.inUse = false;
  c.other = nullptr;
  ++c.stamp;
  freeSlots_.push_back(slot);
}

void TriggerContacts::clear() {
  slots_.clear();
  freeSlots_.clear();
  index_.clear();
  dues_.clear();
}

void TriggerContacts::schedule(uint32_t slot) {
  if (slots_[slot].dueAt < slots_[slot].scheduledAt) push(slot);
}

void TriggerContacts::push(uint32_t slot) {
  TriggerContact& c = slots_[slot];
  c.scheduledAt = c.dueAt;  // whatever was scheduled for it before is stale now
  dues_.push_back({c.dueAt, slot, c.stamp});
  std::push_heap(dues_.begin(), dues_.end(), later);
  // A trigger at rest never reaches its dues while the colliders around it come and go:
  // keep the stale ones from piling up.
  if (dues_.size() > 2 * index_.size() + 64) dropStaleDues();
}

void TriggerContacts::takeDue(double travel, std::vector<uint32_t>& out) {
  while (!dues_.empty() && dues_.front().at <= travel) {
    const Due d = dues_.front();
    std::pop_heap(dues_.begin(), dues_.end(), later);
    dues_.pop_back();
    if (!current(d)) continue;
    TriggerContact& c = slots_[d.slot];
    c.scheduledAt = std::numeric_limits<double>::infinity();
    if (c.dueAt <= travel)
      out.push_back(d.slot);
    else
      push(d.slot);  // its answer was found to last longer since
  }
}

void TriggerContacts::dropStaleDues() {
  std::erase_if(dues_, [this](const Due& d) { return !current(d); });
  std::make_heap(dues_.begin(), dues_.end(), later);
}

}  // namespace eng
