#pragma once

namespace game::exchange {

// The three quickening series of a running exchange, in 32-bit floats. Each step
// returns the next value, or the same one once the series has reached its floor.

inline constexpr float kFirstTickDelay = 0.15f;   // seconds between ticks at first
inline constexpr float kFirstCoinDelay = 0.25f;   // seconds between flying coins at first
inline constexpr float kFirstCounterSpeed = 1.0f; // playback speed of the two counters at first

// After every tick: ×0.95 while the product stays above 0.005 s.
inline float nextTickDelay(float delay) {
  const float next = delay * 0.95f;
  return next > 0.005f ? next : delay;
}

// Before every coin: ×0.9 while the product stays above 0.075 s.
inline float nextCoinDelay(float delay) {
  const float next = delay * 0.9f;
  return next > 0.075f ? next : delay;
}

// Before every coin: ×1.025 while the product stays below 1.75.
inline float nextCounterSpeed(float speed) {
  const float next = speed * 1.025f;
  return next < 1.75f ? next : speed;
}

}  // namespace game::exchange
