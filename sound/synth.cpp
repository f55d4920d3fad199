/*
 * Builds sounds by adding into a float buffer: silence() makes it, addTone() and addNoise() mix
 * their samples on top, and normalise() scales the sum. Both generators step an Envelope along
 * with their sample loop and multiply it into a waveform or into filtered noise. Nothing clamps
 * the sum on the way, so the levels of the parts are only relative until the buffer is scaled.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::sound {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEndFade = 0.004;  // seconds of fade before a note's cut

// Phase counts cycles, and just its fraction matters. The triangle starts at its peak: p = 0 gives
// 1, 0.25 gives 0 and 0.5 gives -1.
double waveAt(Wave wave, double phase) {
  const double p = phase - std::floor(phase);  // 0..1
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;  // softer than full: it is loud for its peak
  }
  return 0;
}

// The shape every note and noise shares, a sample at a time: rise, exponential fall, and
// a short fade before the cut. The fall is a running product: no exp() a sample.
class Envelope {
 public:
  Envelope(double length, double attack, double decay, int rate)
      : count_(size_t(std::ceil(length * rate))),
        attack_(size_t(std::max(0.0, attack * rate))),
        fade_(std::max(1.0, kEndFade * rate)),
        fall_(std::exp(-1.0 / (std::max(decay, 1e-4) * rate))) {}
  size_t count() const { return count_; }
  // To be called at most count() times: past that, count_ - k_ wraps round as an unsigned value.
  // During the attack level_ stays at 1, so the fall starts from full height whatever the attack's
  // length.
  double next() {
    double e;
    if (k_ < attack_) {
      e = double(k_) / double(attack_);
    } else {
      e = level_;
      level_ *= fall_;
    }
    const double left = double(count_ - k_);
    if (left < fade_) e *= left / fade_;
    ++k_;
    return e;
  }

 private:
  size_t count_, attack_;
  double fade_, fall_;
  size_t k_ = 0;
  double level_ = 1;
};

size_t firstSample(double start, int rate) { return size_t(std::max(0.0, std::round(start * rate))); }

}  // namespace

eng::AudioSamples silence(int rate, double seconds) {
  return eng::AudioSamples(size_t(std::max(0.0, std::ceil(seconds * rate))), 0.0f);
}

void addTone(eng::AudioSamples& out, int rate, const Tone& tone, bool wrap) {
  if (out.empty() || rate <= 0) return;
  const size_t begin = firstSample(tone.start, rate);
  Envelope envelope(tone.length, tone.attack, tone.decay, rate);
  // The glide multiplies the frequency by the same factor every sample.
  const double glideStep = tone.glideTo > 0 ? std::exp(std::log(tone.glideTo / tone.hz) / (tone.length * rate)) : 1.0;
  // Phases are summed sample by sample, not computed from k, so the wave stays continuous while hz
  // glides.
  double hz = tone.hz, phase = 0, overtonePhase = 0;
  for (size_t k = 0; k < envelope.count(); ++k) {
    size_t at = begin + k;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    double v = waveAt(tone.wave, phase);
    if (tone.overtone > 0) v += tone.overtoneLevel * std::sin(kTwoPi * overtonePhase);
    out[at] += float(tone.level * envelope.next() * v);
    phase += hz / rate;
    overtonePhase += hz * tone.overtone / rate;
    hz *= glideStep;
  }
}

void addNoise(eng::AudioSamples& out, int rate, const Noise& noise) {
  if (out.empty() || rate <= 0) return;
  // Xorshift never leaves zero, so a zero seed would give a constant instead of noise.
  uint32_t state = noise.seed ? noise.seed : 1;
  const double lowA = 1.0 - std::exp(-kTwoPi * noise.lowHz / rate);
  const double highA = std::exp(-kTwoPi * noise.highHz / rate);
  double low = 0, highIn = 0, highOut = 0;
  const size_t begin = firstSample(noise.start, rate);
  Envelope envelope(noise.length, noise.attack, noise.decay, rate);
  for (size_t k = 0; k < envelope.count() && begin + k < out.size(); ++k) {
    state ^= state << 13;  // xorshift32
    state ^= state >> 17;
    state ^= state << 5;
    const double white = double(state) / double(UINT32_MAX) * 2.0 - 1.0;
    low += (white - low) * lowA;
    // Needs the low-pass output of the sample before, so highIn may be updated only after this
    // line.
    highOut = highA * (highOut + low - highIn);
    highIn = low;
    out[begin + k] += float(noise.level * envelope.next() * highOut);
  }
}

void normalise(eng::AudioSamples& out, float peak) {
  float loudest = 0;
  for (float s : out) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : out) s *= scale;
}

}  // namespace game::sound
