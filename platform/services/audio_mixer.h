#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Mono samples in -1..1 at the mixer's rate, made once and never changed.
using AudioSamples = std::vector<float>;

// How one effect plays: its loudness before the mixer's volumes, and its speed (1 as
// made; 1.1 plays a tenth faster and so a little higher).
struct VoiceSettings {
  float gain = 1.0f;
  float pitch = 1.0f;
};

// The software mixer both audio backends share: named clips, up to kMaxVoices effects at
// once (the oldest gives way to a new one), one looping music track, master and music
// volumes, and a limiter that keeps every output sample within kCeiling. Safe to feed from
// the game's thread while a device's thread mixes.
class Mixer {
 public:
  static constexpr size_t kMaxVoices = 64;
  // Just under full scale, so a 16-bit file or device never clips.
  static constexpr float kCeiling = 0.89f;

  explicit Mixer(int sampleRate);
  int sampleRate() const { return sampleRate_; }

  // A clip under a name; a second one under the same name replaces it for later plays.
  void addClip(std::string name, AudioSamples samples);
  bool hasClip(std::string_view name) const;

  // False when no clip has that name (nothing plays).
  bool play(std::string_view name, VoiceSettings settings = {});
  // The track loops from its start until stopped or replaced; the same name again goes on.
  bool startMusic(std::string_view name);
  void stopMusic();

  // 0..1 each; anything else (a NaN too) is taken to the nearest end.
  void setMasterVolume(float volume);
  void setMusicVolume(float volume);
  void setEffectsVolume(float volume);

  // The next `count` samples of the mix into `out`.
  void mix(float* out, size_t count);
  size_t voicesPlaying() const;

 private:
  using Clip = std::shared_ptr<const AudioSamples>;
  struct Voice {
    Clip clip;
    double position = 0;  // in samples of the clip
    float gain = 1;
    float step = 1;       // clip samples per output sample
  };
  Clip find(std::string_view name) const;
  // The voice's next sample, advancing it; false once it has run out.
  static bool nextSample(Voice& v, bool loop, float& sample);
  float limit(float sample);

  const int sampleRate_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  Voice music_;
  std::string musicName_;
  float master_ = 1, musicVolume_ = 1, effectsVolume_ = 1;
  float limiterGain_ = 1;
  float limiterRelease_;  // per sample, towards 1
};

}  // namespace eng
