#include "sound/music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "sound/synth.h"

namespace game::sound {

namespace {

constexpr double kBeatsPerMinute = 92;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr double kBeat = 60.0 / kBeatsPerMinute;

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// C, A minor, F, G: root and the two notes above it, as MIDI note numbers.
struct Chord {
  int root, third, fifth;
};
constexpr std::array<Chord, 4> kRound{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
// C major pentatonic over two octaves: the melody never strikes a sour note.
constexpr std::array<int, 10> kScale{72, 74, 76, 79, 81, 84, 86, 88, 91, 93};

}  // namespace

double musicLoopSeconds() { return kBars * kBeatsPerBar * kBeat; }

eng::AudioSamples musicLoop(int rate) {
  auto s = silence(rate, musicLoopSeconds());
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kRound[size_t(bar % int(kRound.size()))];
    const double barStart = bar * kBeatsPerBar * kBeat;
    // The pad: the chord held over the whole bar, slow in, slow out.
    for (int note : {c.root, c.third, c.fifth})
      addTone(s, rate, {.start = barStart, .length = kBeatsPerBar * kBeat + 0.3, .hz = midiHz(note), .level = 0.12,
                        .attack = 0.4, .decay = 2.5, .wave = Wave::Triangle}, true);
    // The bass: root on the first and third beat.
    for (int beat : {0, 2})
      addTone(s, rate, {.start = barStart + beat * kBeat, .length = kBeat * 1.5, .hz = midiHz(c.root - 24),
                        .level = 0.35, .attack = 0.01, .decay = 0.35}, true);
  }
  // The melody: a seeded walk over the scale, an eighth note at a time, resting on some.
  uint32_t state = 0x9E3779B9u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;  // the classic LCG: the tune is the same every start
    return state >> 16;
  };
  int step = 4;
  const int eighths = kBars * kBeatsPerBar * 2;
  for (int i = 0; i < eighths; ++i) {
    const uint32_t r = next();
    if (i % 2 == 1 && r % 3 == 0) continue;  // a rest on a third of the off-beats
    const int move = int(r % 5) - 2;         // a step of -2..2 along the scale
    step = std::clamp(step + move, 0, int(kScale.size()) - 1);
    addTone(s, rate, {.start = i * kBeat / 2, .length = kBeat * 0.9, .hz = midiHz(kScale[size_t(step)]),
                      .level = 0.16, .attack = 0.008, .decay = 0.22, .overtone = 2.0, .overtoneLevel = 0.1}, true);
  }
  normalise(s, 0.5f);
  return s;
}

}  // namespace game::sound
