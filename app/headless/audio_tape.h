#pragma once
#include <filesystem>
#include <vector>

#include "platform/base/result.h"
#include "platform/services/audio.h"
#include "platform/services/audio_mixer.h"

namespace headless {

// What a run sounds like, made offline: the mixer every backend shares, fed by the
// run's audio service and pulled for each frame's game time, then written as a WAV file.
// Held or muted time is recorded as silence without running the mixer.
class AudioTape {
 public:
  // Mono at this rate: small files, and the game's sounds sit well under its limit.
  static constexpr int kSampleRate = 22050;

  explicit AudioTape(eng::Audio& audio);
  ~AudioTape();
  AudioTape(const AudioTape&) = delete;
  AudioTape& operator=(const AudioTape&) = delete;

  // Records `seconds` more of the run.
  void advance(double seconds);
  double seconds() const { return double(samples_.size()) / kSampleRate; }
  const std::vector<float>& samples() const { return samples_; }
  eng::Result<void> write(const std::filesystem::path& path) const;

 private:
  eng::Audio& audio_;
  eng::Mixer mixer_{kSampleRate};
  std::vector<float> samples_;
  double owed_ = 0;  // the part of a sample not recorded yet, so frames add up exactly
};

}  // namespace headless
