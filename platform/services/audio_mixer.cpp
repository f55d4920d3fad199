/*
 * Turns named clips into one stream of mono samples. Starting an effect or a track makes a voice
 * that shares ownership of its clip; mix advances the voices, sums them under the volumes and
 * sends the sum through the limiter, whose gain carries over from one block to the next. One mutex
 * guards this state, and the private helpers take no lock themselves, so their callers must hold
 * it.
 */
#include "platform/services/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// NaN is tested first because std::clamp would return it unchanged.
float unitRange(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// The limiter lets go over about a fifth of a second: fast enough to be unheard after a
// burst, slow enough not to pump on every peak.
constexpr double kReleaseSeconds = 0.2;

}  // namespace

// The release is the share of the remaining gap to gain 1 closed per sample: at 48000 Hz, 1 -
// exp(-1/9600), about 0.0001. It reads sampleRate_, which must stay declared before it.
Mixer::Mixer(int sampleRate)
    : sampleRate_(std::max(sampleRate, 1)),
      limiterRelease_(float(1.0 - std::exp(-1.0 / (kReleaseSeconds * double(sampleRate_))))) {
  voices_.reserve(kMaxVoices);
}

void Mixer::addClip(std::string name, AudioSamples samples) {
  auto clip = std::make_shared<const AudioSamples>(std::move(samples));
  std::lock_guard lock(mutex_);
  // Voices already playing a replaced clip keep it alive through their own pointer.
  clips_[std::move(name)] = std::move(clip);
}

Mixer::Clip Mixer::find(std::string_view name) const {
  auto it = clips_.find(std::string(name));
  return it == clips_.end() ? nullptr : it->second;
}

bool Mixer::hasClip(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return find(name) != nullptr;
}

bool Mixer::play(std::string_view name, VoiceSettings settings) {
  std::lock_guard lock(mutex_);
  Clip clip = find(name);
  // An empty clip would make the divisions by clip size below, and the loop's fmod, meaningless.
  if (!clip || clip->empty()) return false;
  // A positive, finite step guarantees that every voice advances and ends.
  const float pitch = std::isfinite(settings.pitch) ? std::clamp(settings.pitch, 0.25f, 4.0f) : 1.0f;
  Voice v{std::move(clip), 0.0, std::isfinite(settings.gain) ? std::clamp(settings.gain, 0.0f, 4.0f) : 0.0f, pitch};
  if (voices_.size() < kMaxVoices) {
    voices_.push_back(std::move(v));
  } else {
    // The voice furthest through its clip is the one least missed.
    auto oldest = std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
      // Progress is compared as a fraction: 300 of 400 samples (0.75) gives way before 500 of 1000
      // (0.5).
      return a.position / double(a.clip->size()) < b.position / double(b.clip->size());
    });
    *oldest = std::move(v);
  }
  return true;
}

bool Mixer::startMusic(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (music_.clip && musicName_ == name) return true;
  Clip clip = find(name);
  if (!clip || clip->empty()) return false;
  music_ = Voice{std::move(clip), 0.0, 1.0f, 1.0f};
  musicName_ = std::string(name);
  return true;
}

void Mixer::stopMusic() {
  std::lock_guard lock(mutex_);
  music_ = Voice{};
  musicName_.clear();
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = unitRange(volume);
}

void Mixer::setMusicVolume(float volume) {
  std::lock_guard lock(mutex_);
  musicVolume_ = unitRange(volume);
}

void Mixer::setEffectsVolume(float volume) {
  std::lock_guard lock(mutex_);
  effectsVolume_ = unitRange(volume);
}

size_t Mixer::voicesPlaying() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

bool Mixer::nextSample(Voice& v, bool loop, float& sample) {
  const AudioSamples& s = *v.clip;
  const size_t n = s.size();
  if (v.position >= double(n)) {
    if (!loop) return false;
    // Keeps the overshoot, so the loop does not drift: 100.5 in a 100-sample clip resumes at 0.5.
    v.position = std::fmod(v.position, double(n));
  }
  const size_t i = size_t(v.position);
  const float frac = float(v.position - double(i));
  const float a = s[i];
  // The last sample blends into the first when looping, and towards silence otherwise.
  const float b = i + 1 < n ? s[i + 1] : (loop ? s[0] : 0.0f);
  sample = (a + (b - a) * frac) * v.gain;
  v.position += double(v.step);
  return true;
}

float Mixer::limit(float sample) {
  // Instant attack (the gain drops at once to what keeps this sample under the ceiling),
  // slow release; the clamp is a guard against rounding only.
  const float level = std::fabs(sample);
  // At gain 1 a sample of 1.78 wants 0.5, which brings it to 0.89. A level of zero never reaches
  // the division.
  const float wanted = level * limiterGain_ > kCeiling ? kCeiling / level : 1.0f;
  if (wanted < limiterGain_)
    limiterGain_ = wanted;
  else
    limiterGain_ += (1.0f - limiterGain_) * limiterRelease_;
  return std::clamp(sample * limiterGain_, -kCeiling, kCeiling);
}

void Mixer::mix(float* out, size_t count) {
  std::lock_guard lock(mutex_);
  const float effects = master_ * effectsVolume_;
  const float music = master_ * musicVolume_;
  for (size_t k = 0; k < count; ++k) {
    float sum = 0, s = 0;
    for (Voice& v : voices_)
      if (nextSample(v, false, s)) sum += s * effects;
    if (music_.clip && nextSample(music_, true, s)) sum += s * music;
    // An infinite sum would drive the gain to 0 and the product to NaN, and a NaN would pass
    // through the clamp.
    out[k] = std::isfinite(sum) ? limit(sum) : 0.0f;
  }
  // Finished voices are removed only here, as erasing inside the loop would invalidate its
  // iteration.
  std::erase_if(voices_, [](const Voice& v) { return v.position >= double(v.clip->size()); });
}

}  // namespace eng
