#include "platform/time/routine.h"

#include <algorithm>

namespace eng {

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::Seconds;
  p.due = p.scheduler->clock().now() + secondsToTicks(seconds);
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
  h.promise().scheduler = this;
  entries_.push_back({owner, std::move(name), h});
  resume(entries_.size() - 1, clock_.now());
}

template <class Match>
void RoutineScheduler::stopWhere(Match match) {
  for (auto& e : entries_) {
    if (e.dead || !match(e)) continue;
    e.dead = true;
    anyDead_ = true;
    // A routine stopped from inside itself ends at its next wait; others go at once.
    if (!e.executing && e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
    }
  }
  if (depth_ == 0) compact();
}

void RoutineScheduler::stop(const void* owner, std::string_view name) {
  stopWhere([&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void RoutineScheduler::stopAll(const void* owner) {
  stopWhere([&](const Entry& e) { return e.owner == owner; });
}

size_t RoutineScheduler::running(const void* owner, std::string_view name) const {
  return size_t(std::count_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return !e.dead && e.owner == owner && e.name == name; }));
}

size_t RoutineScheduler::size() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::resume(size_t index, Ticks seenTime) {
  const Ticks saved = clock_.now();
  clock_.setNow(seenTime);
  entries_[index].executing = true;
  ++depth_;
  Routine::Handle h = entries_[index].handle;
  h.promise().wait = WaitKind::None;
  h.resume();
  --depth_;
  clock_.setNow(saved);
  Entry& e = entries_[index];  // entries_ may have grown meanwhile
  e.executing = false;
  if (e.dead || h.done()) finish(index);
  if (depth_ == 0) compact();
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
  std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.executing; });
  anyDead_ = false;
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
    if (p.wait == WaitKind::NextPhysicsStep && p.waitMark < step) resume(i, clock_.now());
  }
  --depth_;
  compact();
}

}  // namespace eng
