/*
 * Checks the generated effects, the music loop and the pitch streak by measuring samples. Recipes
 * and the loop yield sample buffers, which the helpers below reduce to a peak or an average level.
 * The mixer tests then store such buffers as named clips, and the last one plays them with the
 * streak's settings and measures the mix. The streak is driven by times passed in by hand, so no
 * test here waits on a real clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/services/audio.h"
#include "sound/effect_recipes.h"
#include "sound/game_sounds.h"
#include "sound/music_loop.h"
#include "sound/piece_streak.h"
#include "sound/sound_names.h"

using namespace game::sound;

namespace {

// Lengths in samples follow from this rate: kRate / 50 is 441 samples, or 20 ms, and kRate itself
// is one second.
constexpr int kRate = 22050;

// Takes the absolute value so that a negative swing counts as much as a positive one; an empty
// buffer gives 0.
float peak(const eng::AudioSamples& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Sums in double so that many small squares are not lost to float rounding, and answers 0 for an
// empty buffer rather than dividing by zero.
double rms(const eng::AudioSamples& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

}  // namespace

TEST(GameSounds, EveryEffectIsMadeShortAudibleAndUnderFullScale) {
  // Inserting a repeated name reports false. Together with the lookups and the size check after
  // the loop, this holds the recipes and kEffects to the same set of names.
  std::set<std::string> made;
  for (const EffectRecipe& r : effectRecipes()) {
    SCOPED_TRACE(std::string(r.name));
    EXPECT_TRUE(made.insert(std::string(r.name)).second) << "one recipe a name";
    const eng::AudioSamples s = r.make(kRate);
    EXPECT_GT(s.size(), size_t(kRate / 50)) << "at least 20 ms";
    EXPECT_LT(s.size(), size_t(kRate)) << "an effect, not a tune";
    EXPECT_GT(peak(s), 0.1f);
    EXPECT_LE(peak(s), 0.75f) << "room left for others at once";
    EXPECT_LT(std::fabs(s.back()), 0.01f) << "fades out instead of clicking";
    // Compares floats exactly, so a recipe using noise must produce the same noise on each call.
    EXPECT_EQ(s, r.make(kRate)) << "the same every start";
  }
  for (std::string_view name : kEffects) EXPECT_TRUE(made.contains(std::string(name))) << name;
  EXPECT_EQ(made.size(), kEffects.size());
  // The glassier diamond is not the money tick.
  EXPECT_NE(recipeOf(kDiamond)(kRate), recipeOf(kPiece)(kRate));
}

TEST(GameSounds, TheMusicLoopsWithoutASeamAndStaysQuietUnderTheEffects) {
  const eng::AudioSamples s = musicLoop(kRate);
  EXPECT_NEAR(double(s.size()) / kRate, musicLoopSeconds(), 0.001);
  EXPECT_GT(musicLoopSeconds(), 10.0);
  EXPECT_GT(rms(s), 0.03);
  EXPECT_LE(peak(s) * kMusicVolume, 0.2f);
  // Across the seam the wave moves no more than it does anywhere inside.
  float largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  // When the loop wraps, the last sample is followed by the first, so that jump must be no larger
  // than the steps already inside the wave.
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

TEST(GameSounds, MadeOnlyForAServiceThatMixes) {
  eng::Mixer mixer(kRate);
  eng::RecordingAudio audio;
  // Runs before a mixer is attached, so loading must also cope with a service that has none.
  loadGameSounds(audio);  // silent: nothing made
  audio.attachMixer(&mixer);
  loadGameSounds(audio);
  for (std::string_view name : kEffects) EXPECT_TRUE(mixer.hasClip(name)) << name;
  EXPECT_TRUE(mixer.hasClip(kMusic));
}

TEST(PieceStreak, PiecesCloseTogetherClimbInPitchUpToACapAndAPauseStartsAgain) {
  PieceStreak streak;
  const eng::VoiceSettings first = streak.next(10.0);
  EXPECT_FLOAT_EQ(first.pitch, 1.0f);
  EXPECT_FLOAT_EQ(first.gain, 1.0f);
  eng::VoiceSettings last = first;
  for (int i = 1; i < 25; ++i) {
    // Pieces come 20 ms apart, the last at 10.48; the 0.52 s gap before the call at 11.0 is long
    // enough to reset the pitch.
    const eng::VoiceSettings v = streak.next(10.0 + 0.02 * i);
    EXPECT_GE(v.pitch, last.pitch);
    EXPECT_LE(v.gain, last.gain);
    last = v;
  }
  EXPECT_FLOAT_EQ(last.pitch, 1.0f + PieceStreak::kPitchStep * PieceStreak::kMaxSteps);
  EXPECT_LT(last.pitch, 1.3f) << "a little higher, not a different sound";
  EXPECT_FLOAT_EQ(streak.next(11.0).pitch, 1.0f);
}

TEST(PieceStreak, ABurstOfTwentyFiveInOneFrameNeverClips) {
  eng::Mixer mixer(kRate);
  mixer.addClip(std::string(kPiece), recipeOf(kPiece)(kRate));
  mixer.addClip(std::string(kChop), recipeOf(kChop)(kRate));
  mixer.play(kChop);
  PieceStreak streak;
  // All 25 share the time 5.0 and nothing is mixed in between, so their voices overlap from the
  // first sample, on top of the chop.
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(mixer.play(kPiece, streak.next(5.0)));
  eng::AudioSamples out(kRate / 4);
  mixer.mix(out.data(), out.size());
  EXPECT_LE(peak(out), eng::Mixer::kCeiling);
  EXPECT_GT(peak(out), 0.3f);
}
