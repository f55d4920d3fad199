/*
 * Runs coroutines cooperatively: a wait only records in the routine's promise what it waits for,
 * and the scheduler's passes later resume those whose wait is over. start() runs a routine up to
 * its first wait; after that resumeFrame() and resumePhysicsStep() take over. The clock must be
 * advanced before each pass, since a wait ends only once the frame or step count has moved past
 * its mark. Entries sit in one vector in start order and byOwner_ holds positions in it, so
 * stopping only marks entries dead, and compact() removes them and renumbers those positions after
 * a pass.
 */
#include "platform/time/routine.h"

#include <algorithm>

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::Seconds;
  // While a routine runs after a timed wait, now() is its due time, not the frame's, so lateness
  // does not add up: due at 1.0 s but resumed by a frame at 1.016 s, a further wait of 0.5 s is
  // due at 1.5 s.
  p.due = p.scheduler->clock().now() + secondsToTicks(seconds);
  // Even a wait of zero seconds lasts until a later frame.
  p.waitMark = p.scheduler->clock().frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.waitMark = p.scheduler->clock().frameCount();
}

void NextPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextPhysicsStep;
  p.waitMark = p.scheduler->clock().physicsSteps();
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = WaitKind::Condition;
  p.condition = std::move(condition);
  p.waitMark = p.scheduler->clock().frameCount();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

void RoutineScheduler::start(const void* owner, std::string name, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // The waits reach the clock through this pointer, so it must be set before the first resume.
  h.promise().scheduler = this;
  entries_.push_back({owner, std::move(name), h});
  byOwner_[owner].push_back(entries_.size() - 1);
  resume(entries_.size() - 1, clock_.now());
}

template <class Match>
void RoutineScheduler::stopWhere(const void* owner, Match match) {
  auto own = byOwner_.find(owner);
  if (own == byOwner_.end()) return;
  for (size_t index : own->second) {
    Entry& e = entries_[index];
    if (e.dead || !match(e)) continue;
    e.dead = true;
    anyDead_ = true;
    // A routine stopped from inside itself ends at its next wait; others go at once.
    if (!e.executing && e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
    }
  }
  // Its entry goes at the end of the next pass: erasing here would move every later entry
  // for each stop.
}

void RoutineScheduler::stop(const void* owner, std::string_view name) {
  stopWhere(owner, [&](const Entry& e) { return e.name == name; });
}

void RoutineScheduler::stopAll(const void* owner) {
  stopWhere(owner, [](const Entry&) { return true; });
}

size_t RoutineScheduler::running(const void* owner, std::string_view name) const {
  auto own = byOwner_.find(owner);
  if (own == byOwner_.end()) return 0;
  return size_t(std::count_if(own->second.begin(), own->second.end(), [&](size_t index) {
    const Entry& e = entries_[index];
    return !e.dead && e.name == name;
  }));
}

size_t RoutineScheduler::size() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::resume(size_t index, Ticks seenTime) {
  const Ticks saved = clock_.now();
  clock_.setNow(seenTime);
  entries_[index].executing = true;
  ++depth_;
  // Copied out, because a routine that starts another can make entries_ reallocate while it runs.
  Routine::Handle h = entries_[index].handle;
  h.promise().wait = WaitKind::None;
  h.resume();
  --depth_;
  clock_.setNow(saved);
  Entry& e = entries_[index];  // entries_ may have grown meanwhile
  e.executing = false;
  // A routine stopped from inside itself could not be destroyed while running; by now it has
  // suspended or finished.
  if (e.dead || h.done()) finish(index);
}

void RoutineScheduler::finish(size_t index) {
  Entry& e = entries_[index];
  if (e.handle) {
    e.handle.destroy();
    e.handle = nullptr;
  }
  e.dead = true;
  anyDead_ = true;
}

void RoutineScheduler::compact() {
  if (!anyDead_) return;
  auto gone = [](const Entry& e) { return e.dead && !e.executing; };
  // Where each entry that stays moves up to, for the owners' lists.
  constexpr size_t kGone = ~size_t(0);
  newPlace_.resize(entries_.size());
  size_t next = 0;
  // Worked out before erasing: with the middle one of three entries gone, positions 0, 1, 2 map to
  // 0, kGone, 1.
  for (size_t i = 0; i < entries_.size(); ++i) newPlace_[i] = gone(entries_[i]) ? kGone : next++;
  std::erase_if(entries_, gone);
  anyDead_ = false;
  for (auto it = byOwner_.begin(); it != byOwner_.end();) {
    std::vector<size_t>& list = it->second;
    size_t kept = 0;
    // kept never passes the position being read, so the list can be rewritten in place.
    for (size_t index : list)
      if (newPlace_[index] != kGone) list[kept++] = newPlace_[index];
    list.resize(kept);
    it = kept ? std::next(it) : byOwner_.erase(it);
  }
}

void RoutineScheduler::resumeFrame() {
  const uint64_t frame = clock_.frameCount();
  const Ticks now = clock_.frameTime();
  ++depth_;
  const size_t count = entries_.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.dead || !e.handle) continue;
    auto& p = e.handle.promise();
    switch (p.wait) {
      case WaitKind::Seconds:
        if (p.waitMark < frame && p.due <= now) resume(i, p.due);
        break;
      case WaitKind::NextFrame:
        if (p.waitMark < frame) resume(i, now);
        break;
      case WaitKind::Condition:
        if (p.waitMark < frame && p.condition && p.condition()) resume(i, now);
        break;
      case WaitKind::None:
      case WaitKind::NextPhysicsStep:
        break;
    }
  }
  --depth_;
  compact();
}

void RoutineScheduler::resumePhysicsStep() {
  const uint64_t step = clock_.physicsSteps();
  ++depth_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.dead || !e.handle) continue;
    auto& p = e.handle.promise();
    // A routine that waits for a physics step again here is marked with the current step, so this
    // pass does not resume it twice.
    if (p.wait == WaitKind::NextPhysicsStep && p.waitMark < step) resume(i, clock_.now());
  }
  --depth_;
  compact();
}

}  // namespace eng
