#pragma once
#include <functional>
#include <vector>

namespace eng {

enum class HapticKind { Selection, Success };
const char* hapticKindName(HapticKind kind);

// Short vibrations; fire and forget.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void play(HapticKind kind) = 0;
};

class NullHaptics : public Haptics {
 public:
  void play(HapticKind) override {}
};

// Remembers every pulse with the game time it was asked at.
class RecordingHaptics : public Haptics {
 public:
  struct Pulse {
    HapticKind kind;
    double time;
  };
  // `now` reads the game clock in seconds.
  explicit RecordingHaptics(std::function<double()> now = {}) : now_(std::move(now)) {}
  void setClock(std::function<double()> now) { now_ = std::move(now); }
  void play(HapticKind kind) override { pulses_.push_back({kind, now_ ? now_() : 0.0}); }
  const std::vector<Pulse>& pulses() const { return pulses_; }
  std::vector<Pulse> take() {
    std::vector<Pulse> out;
    out.swap(pulses_);
    return out;
  }

 private:
  std::function<double()> now_;
  std::vector<Pulse> pulses_;
};

}  // namespace eng
