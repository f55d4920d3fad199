/*
 * Renders a run's sound offline into one growing buffer, with its own mixer attached to the audio
 * service for the tape's lifetime.
 */
#include "app/headless/audio_tape.h"

#include <cmath>

#include "platform/services/wav_file.h"

namespace headless {

AudioTape::AudioTape(eng::Audio& audio) : audio_(audio) { audio_.attachMixer(&mixer_); }

AudioTape::~AudioTape() { audio_.attachMixer(nullptr); }

void AudioTape::advance(double seconds) {
  if (!(seconds > 0)) return;
  owed_ += seconds * kSampleRate;
  const double whole = std::floor(owed_);
  // A quarter second is 5512.5 samples: one call records 5512, the next 5513.
  owed_ -= whole;
  const size_t count = size_t(whole);
  const size_t at = samples_.size();
  samples_.resize(at + count, 0.0f);
  if (!audio_.silent()) mixer_.mix(samples_.data() + at, count);
}

eng::Result<void> AudioTape::write(const std::filesystem::path& path) const {
  return eng::writeWavFile(path, samples_, kSampleRate);
}

}  // namespace headless
