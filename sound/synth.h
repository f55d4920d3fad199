#pragma once
#include <cstdint>

#include "platform/services/audio_mixer.h"

namespace game::sound {

enum class Wave { Sine, Triangle, Square };

// One note added into a buffer: a waveform gliding exponentially from `hz` to `glideTo`
// (0: no glide), rising over `attack` seconds, then dying away with time constant `decay`
// seconds, cut at `length` seconds (with a short fade so the cut never clicks). An
// `overtone` adds a sine at that multiple of the frequency, at `overtoneLevel`.
struct Tone {
  double start = 0;   // seconds into the buffer
  double length = 0.1;
  double hz = 440;
  double glideTo = 0;
  double level = 0.5;
  double attack = 0.002;
  double decay = 0.05;
  Wave wave = Wave::Sine;
  double overtone = 0;
  double overtoneLevel = 0;
};

// A burst of white noise, shaped like a tone and filtered into a band (one-pole low-pass
// at `lowHz`, then one-pole high-pass at `highHz`); seeded, so every start sounds the same.
struct Noise {
  double start = 0;
  double length = 0.05;
  double level = 0.3;
  double attack = 0.001;
  double decay = 0.02;
  double lowHz = 8000;
  double highHz = 100;
  uint32_t seed = 1;
};

// A buffer of `seconds` of silence at `rate`.
eng::AudioSamples silence(int rate, double seconds);
// Notes that run past the end of the buffer are cut there unless `wrap`, which adds the
// overflow to the start instead (a seamless loop).
void addTone(eng::AudioSamples& out, int rate, const Tone& tone, bool wrap = false);
void addNoise(eng::AudioSamples& out, int rate, const Noise& noise);
// Scales the buffer so that its loudest sample is `peak` (a silent buffer stays silent).
void normalise(eng::AudioSamples& out, float peak);

}  // namespace game::sound
