#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/time/game_clock.h"

namespace eng {

class RoutineScheduler;

enum class WaitKind { None, Seconds, NextFrame, NextPhysicsStep, Condition };

// A timed routine: a coroutine owned by a behaviour, resumed by the scene's scheduler.
//   Routine MyBehaviour::BlinkIE() { for (;;) { toggle(); co_await WaitSeconds(0.5f); } }
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    Ticks due = 0;                    // Seconds
    uint64_t waitMark = 0;            // NextFrame, NextPhysicsStep: the count when it began waiting
    std::function<bool()> condition;  // Condition

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_;
};

// Waits. Seconds are game time, measured from the time the routine sees now
// (its own due time when it was woken by a wait), so chains of waits add up exactly.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Checked once a frame, in the routine pass.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Runs every routine of a scene. Owners are opaque keys (the behaviour).
class RoutineScheduler {
 public:
  explicit RoutineScheduler(GameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. Several of one name may run.
  void start(const void* owner, std::string name, Routine routine);
  // Stops every routine of that owner and name; safe from inside the routine itself
  // (it ends at its next wait and is never resumed again).
  void stop(const void* owner, std::string_view name);
  void stopAll(const void* owner);
  size_t running(const void* owner, std::string_view name) const;
  size_t size() const;

  // The frame's routine pass: time waits that are due, next-frame waits, conditions.
  // A routine resumes at most once a frame and never in the frame it began waiting.
  void resumeFrame();
  // After a physics step: routines waiting for the next step.
  void resumePhysicsStep();

  GameClock& clock() { return clock_; }

 private:
  struct Entry {
    const void* owner;
    std::string name;
    Routine::Handle handle;
    bool dead = false;
    bool executing = false;
  };
  template <class Match>
  void stopWhere(const void* owner, Match match);
  void resume(size_t index, Ticks seenTime);
  void finish(size_t index);
  void compact();

  GameClock& clock_;
  std::vector<Entry> entries_;
  // Each owner's entries, in start order: stopping one owner's routines looks at its own,
  // not at every routine of a scene where thousands of pieces each run one.
  std::unordered_map<const void*, std::vector<size_t>> byOwner_;
  std::vector<size_t> newPlace_;  // scratch of compact()
  int depth_ = 0;  // nesting of resumes; entries are erased only at depth 0
  bool anyDead_ = false;
};

}  // namespace eng
