/*
 * Checks the mixer through the samples it puts out, then the audio service above it, then the WAV
 * writer. Mixer tests feed in clips of known values, pull output through mixed() and compare
 * single samples or the peak; each mix moves playback on, so the order of calls within a test
 * matters. Rig joins a RecordingAudio to a Mixer, so that muting and holding can be judged both by
 * the cues heard and by the voices playing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services/audio.h"
#include "platform/services/audio_mixer.h"
#include "platform/services/wav_file.h"

using namespace eng;

namespace {

constexpr int kRate = 8000;

AudioSamples constant(float value, size_t n) { return AudioSamples(n, value); }

std::vector<float> mixed(Mixer& m, size_t n) {
  // Filled with 123 so that a sample the mixer fails to write shows up as a wrong value instead of
  // passing for silence.
  std::vector<float> out(n, 123.0f);
  m.mix(out.data(), n);
  return out;
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// The folder outlives the test and nothing here empties it, so each test needs file names of its
// own.
std::filesystem::path scratch(const std::string& name) {
  const char* tmp = std::getenv("GAME_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  dir /= "audio";
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace

TEST(Mixer, SixtyFourLoudVoicesAtOnceNeverPassTheCeiling) {
  Mixer m(kRate);
  // A full-scale square wave: the worst a clip can hold.
  AudioSamples square(kRate / 10);
  // Twenty samples low, then twenty high: at 8000 samples a second that is a 200 Hz wave.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 20) % 2 ? 1.0f : -1.0f;
  m.addClip("square", square);
  // The pitches start at 1 and rise by 0.01 a voice, so the waves drift against each other, and no
  // voice outlasts the clip's own 800 samples.
  for (size_t i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_TRUE(m.play("square", {.gain = 4.0f, .pitch = 1.0f + 0.01f * float(i)}));
  EXPECT_EQ(m.voicesPlaying(), Mixer::kMaxVoices);
  // 1600 samples, twice the clip's length, so every voice has ended by the end of this mix.
  const auto out = mixed(m, kRate / 5);
  EXPECT_LE(peak(out), Mixer::kCeiling);
  EXPECT_LE(Mixer::kCeiling, 1.0f);
  EXPECT_GT(peak(out), 0.5f) << "the limiter lowers the mix, it does not silence it";
  EXPECT_EQ(m.voicesPlaying(), 0u) << "every clip has run out";
  // Once the burst is over the limiter lets go again: a quiet clip plays at its own level.
  m.addClip("quiet", constant(0.25f, kRate));
  ASSERT_TRUE(m.play("quiet"));
  const auto later = mixed(m, kRate);
  // Only the last sample is compared, which leaves the limiter nearly a second to recover.
  EXPECT_NEAR(later.back(), 0.25f, 0.01f);
}

TEST(Mixer, AQuietMixPassesUnchangedAndVolumesScaleIt) {
  Mixer m(kRate);
  m.addClip("a", constant(0.2f, 100));
  m.addClip("b", constant(0.3f, 100));
  ASSERT_TRUE(m.play("a"));
  ASSERT_TRUE(m.play("b", {.gain = 0.5f}));
  auto out = mixed(m, 100);
  // 0.2 at full gain plus 0.3 at half gain: 0.2 + 0.15 = 0.35.
  EXPECT_FLOAT_EQ(out[10], 0.35f);
  m.setMasterVolume(0.5f);
  m.setEffectsVolume(std::nanf(""));  // taken as silence
  ASSERT_TRUE(m.play("a"));
  // Both earlier clips ran out after their 100 samples, so this mix holds only the new voice.
  out = mixed(m, 100);
  EXPECT_FLOAT_EQ(out[10], 0.0f);
  m.setEffectsVolume(2.0f);  // taken as 1
  ASSERT_TRUE(m.play("a"));
  out = mixed(m, 50);
  // Clip 0.2 × master 0.5 × effects 1 = 0.1; an effects volume really taken as 2 would give 0.2.
  EXPECT_FLOAT_EQ(out[10], 0.1f);
}

TEST(Mixer, UnknownOrEmptyClipsPlayNothingAndOutputIsSilence) {
  Mixer m(kRate);
  m.addClip("empty", {});
  EXPECT_FALSE(m.play("missing"));
  EXPECT_FALSE(m.play("empty"));
  EXPECT_FALSE(m.startMusic("missing"));
  const auto out = mixed(m, 64);
  EXPECT_EQ(peak(out), 0.0f);
}

TEST(Mixer, APitchedVoicePlaysFasterAndAFullMixerGivesWayToTheNewest) {
  Mixer m(kRate);
  m.addClip("ramp", [] {
    AudioSamples s(100);
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(i) / 200.0f;
    return s;
  }());
  ASSERT_TRUE(m.play("ramp", {.pitch = 2.0f}));
  const auto out = mixed(m, 60);
  // At pitch 2 output sample 10 reads clip sample 20, which holds 20/200.
  EXPECT_FLOAT_EQ(out[10], 20.0f / 200.0f);
  EXPECT_EQ(out[55], 0.0f) << "twice as fast, it ends after 50 samples";

  m.addClip("long", constant(0.001f, 1000));
  for (size_t i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_TRUE(m.play("long"));
  // Ten of 1000 samples: no voice has ended, so the next play finds the mixer full and must
  // displace one.
  mixed(m, 10);
  ASSERT_TRUE(m.play("ramp"));
  EXPECT_EQ(m.voicesPlaying(), Mixer::kMaxVoices);
}

TEST(Mixer, MusicLoopsUnderItsOwnVolumeUntilStopped) {
  Mixer m(kRate);
  AudioSamples tune{0.1f, 0.2f, 0.3f, 0.4f};
  m.addClip("tune", tune);
  ASSERT_TRUE(m.startMusic("tune"));
  auto out = mixed(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[4], 0.1f) << "round again";
  // Sample 9 is the second of the third round (9 mod 4 = 1), which leaves the track at its third
  // value, 0.3.
  EXPECT_FLOAT_EQ(out[9], 0.2f);
  ASSERT_TRUE(m.startMusic("tune"));  // the same track goes on where it was
  out = mixed(m, 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  m.setMusicVolume(0.5f);
  out = mixed(m, 1);
  // The fourth value at half volume: 0.4 × 0.5. A restart above would have left the track at 0.2,
  // giving 0.1.
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  m.stopMusic();
  EXPECT_EQ(peak(mixed(m, 8)), 0.0f);
}

namespace {
// The recording backend with a mixer, as an offline recording uses it.
struct Rig {
  // Declared before audio, which is given its address, so the mixer is destroyed after it.
  Mixer mixer{kRate};
  RecordingAudio audio;
  Rig() {
    mixer.addClip("tick", constant(0.5f, 10));
    mixer.addClip("tune", constant(0.25f, 10));
    audio.attachMixer(&mixer);
  }
  // Takes the cues gathered since the last call, so an empty answer means nothing new was heard.
  std::vector<std::string> heard() {
    std::vector<std::string> names;
    for (const auto& h : audio.take()) names.push_back((h.cue.music ? "music " : "") + h.cue.name);
    return names;
  }
};
}  // namespace

TEST(Audio, MutedOrHeldNothingIsHeardOrMixedAndTheMusicComesBack) {
  Rig r;
  EXPECT_TRUE(r.audio.wantsClips());
  r.audio.play("tick");
  r.audio.startMusic("tune");
  EXPECT_EQ(r.heard(), (std::vector<std::string>{"tick", "music tune"}));

  r.audio.setMuted(true);
  EXPECT_TRUE(r.audio.silent());
  r.audio.play("tick");
  EXPECT_TRUE(r.heard().empty());
  // Both ticks count, the muted one too; starting music does not.
  EXPECT_EQ(r.audio.requests(), 2u) << "asked, though not heard";
  // Nothing is mixed in this test, so the first tick is still playing; the music is not counted as
  // a voice.
  EXPECT_EQ(r.mixer.voicesPlaying(), 1u) << "the muted tick never reached the mixer";

  // Held for a video while muted: unmuting alone is not enough.
  r.audio.setHeld(AudioHold::Video, true);
  r.audio.setMuted(false);
  EXPECT_TRUE(r.audio.silent());
  // The two holds overlap before the first is let go, which shows that each is kept apart and that
  // one release does not end the other.
  r.audio.setHeld(AudioHold::Application, true);
  r.audio.setHeld(AudioHold::Video, false);
  EXPECT_TRUE(r.audio.silent()) << "still paused";
  r.audio.setHeld(AudioHold::Application, false);
  EXPECT_FALSE(r.audio.silent());
  EXPECT_TRUE(r.heard().empty()) << "the track went on under the pause; it was heard before";

  // A track started while muted is heard once the switch comes back on.
  r.audio.stopMusic();
  r.audio.setMuted(true);
  r.audio.startMusic("tune");
  EXPECT_TRUE(r.heard().empty());
  r.audio.setMuted(false);
  EXPECT_EQ(r.heard(), (std::vector<std::string>{"music tune"}));
}

TEST(Audio, WithoutAMixerTheServiceIsSilentAndWantsNoClips) {
  NullAudio audio;
  EXPECT_FALSE(audio.wantsClips());
  EXPECT_EQ(audio.sampleRate(), 0);
  audio.addClip("tick", constant(0.5f, 10));  // nothing to keep it
  audio.play("tick");
  audio.startMusic("tune");
  audio.setMasterVolume(0.5f);
  EXPECT_EQ(audio.requests(), 1u);
  // The track's name is remembered even though nothing can play it.
  EXPECT_EQ(audio.music(), "tune");
}

TEST(WavFile, WritesAMono16BitFileAndRefusesWhatItCannotWrite) {
  const auto path = scratch("tone.wav");
  const std::vector<float> samples{0.0f, 0.5f, -1.0f, 2.0f, std::nanf("")};
  ASSERT_TRUE(writeWavFile(path, samples, 22050));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    // Goes from the highest byte down, as WAV numbers are little-endian; the uint8_t cast keeps
    // bytes above 127 from being sign-extended.
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
    return v;
  };
  EXPECT_EQ(le(22, 2), 1u);       // channels
  EXPECT_EQ(le(24, 4), 22050u);   // rate
  EXPECT_EQ(le(34, 2), 16u);      // bits
  EXPECT_EQ(le(40, 4), 10u);      // data bytes
  // Full scale is 32767 both ways, so 0.5 becomes 16383.5 and is rounded up.
  EXPECT_EQ(int16_t(le(46, 2)), 16384);   // 0.5
  EXPECT_EQ(int16_t(le(48, 2)), -32767);  // -1
  EXPECT_EQ(int16_t(le(50, 2)), 32767);   // 2 is taken to full scale
  EXPECT_EQ(int16_t(le(52, 2)), 0);       // NaN is silence

  EXPECT_FALSE(writeWavFile(scratch("no-such-folder") / "x" / "y.wav", samples, 22050));
  EXPECT_FALSE(writeWavFile(scratch("bad-rate.wav"), samples, 0));
  // A refused rate must not leave an empty or half-written file behind.
  EXPECT_FALSE(std::filesystem::exists(scratch("bad-rate.wav")));
}
