// The game's effects, each a few notes and a little noise. Peaks differ on purpose: the
// small ticks that come by the dozen sit lower than the rare rewards.
#include "sound/effect_recipes.h"

#include <array>

#include "sound/sound_names.h"
#include "sound/synth.h"

namespace game::sound {

namespace {

// A wooden knock: a low thump that drops in pitch, and a dry band of noise for the bite.
eng::AudioSamples chop(int rate) {
  auto s = silence(rate, 0.16);
  addTone(s, rate, {.length = 0.14, .hz = 210, .glideTo = 120, .level = 0.8, .decay = 0.035, .wave = Wave::Triangle});
  addTone(s, rate, {.length = 0.06, .hz = 620, .glideTo = 480, .level = 0.25, .decay = 0.012});
  addNoise(s, rate, {.length = 0.05, .level = 0.9, .decay = 0.010, .lowHz = 2500, .highHz = 400, .seed = 11});
  normalise(s, 0.55f);
  return s;
}

// A short bright tick.
eng::AudioSamples piece(int rate) {
  auto s = silence(rate, 0.07);
  addTone(s, rate, {.length = 0.07, .hz = 1568, .level = 0.6, .decay = 0.018, .overtone = 2.0, .overtoneLevel = 0.3});
  addNoise(s, rate, {.length = 0.006, .level = 0.2, .decay = 0.002, .lowHz = 9000, .highHz = 3000, .seed = 23});
  normalise(s, 0.22f);
  return s;
}

// A glassier tick: higher, with inharmonic partials that ring a little longer.
eng::AudioSamples diamond(int rate) {
  auto s = silence(rate, 0.2);
  addTone(s, rate, {.length = 0.2, .hz = 2093, .level = 0.5, .decay = 0.05, .overtone = 2.76, .overtoneLevel = 0.35});
  addTone(s, rate, {.length = 0.14, .hz = 3136, .level = 0.25, .decay = 0.03, .overtone = 1.51, .overtoneLevel = 0.4});
  normalise(s, 0.22f);
  return s;
}

// A coin dropped on the pad.
eng::AudioSamples payment(int rate) {
  auto s = silence(rate, 0.08);
  addTone(s, rate, {.length = 0.08, .hz = 1320, .glideTo = 1180, .level = 0.5, .decay = 0.02, .wave = Wave::Triangle});
  addTone(s, rate, {.length = 0.05, .hz = 3960, .level = 0.15, .decay = 0.01});
  normalise(s, 0.3f);
  return s;
}

// Four notes up a major chord, the last one left to ring.
eng::AudioSamples building(int rate) {
  auto s = silence(rate, 0.75);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i)
    addTone(s, rate, {.start = 0.09 * i, .length = i == 3 ? 0.45 : 0.2, .hz = notes[i], .level = 0.5,
                      .attack = 0.004, .decay = i == 3 ? 0.18 : 0.07, .wave = Wave::Triangle,
                      .overtone = 2.0, .overtoneLevel = 0.2});
  addNoise(s, rate, {.length = 0.12, .level = 0.25, .attack = 0.01, .decay = 0.05, .lowHz = 6000, .highHz = 1500, .seed = 5});
  normalise(s, 0.7f);
  return s;
}

// A floor slab settling, then a two-note chime.
eng::AudioSamples tile(int rate) {
  auto s = silence(rate, 0.5);
  addTone(s, rate, {.length = 0.12, .hz = 140, .glideTo = 90, .level = 0.5, .decay = 0.04});
  addTone(s, rate, {.start = 0.06, .length = 0.2, .hz = 783.99, .level = 0.4, .decay = 0.08, .overtone = 3.0, .overtoneLevel = 0.15});
  addTone(s, rate, {.start = 0.16, .length = 0.34, .hz = 1046.5, .level = 0.45, .decay = 0.12, .overtone = 3.0, .overtoneLevel = 0.15});
  normalise(s, 0.6f);
  return s;
}

// A quick blip that turns up: money changing hands.
eng::AudioSamples exchange(int rate) {
  auto s = silence(rate, 0.06);
  addTone(s, rate, {.length = 0.06, .hz = 880, .glideTo = 1320, .level = 0.5, .decay = 0.02, .wave = Wave::Square});
  normalise(s, 0.22f);
  return s;
}

// Three coins in quick succession.
eng::AudioSamples payout(int rate) {
  auto s = silence(rate, 0.25);
  const double notes[] = {1396.9, 1568.0, 1760.0};
  for (int i = 0; i < 3; ++i)
    addTone(s, rate, {.start = 0.05 * i, .length = 0.1, .hz = notes[i], .level = 0.45, .decay = 0.025,
                      .wave = Wave::Triangle, .overtone = 2.0, .overtoneLevel = 0.2});
  normalise(s, 0.4f);
  return s;
}

// A box thrown out: a soft thump and a sparkle over it.
eng::AudioSamples rewardBox(int rate) {
  auto s = silence(rate, 0.45);
  addTone(s, rate, {.length = 0.15, .hz = 110, .glideTo = 70, .level = 0.7, .decay = 0.05});
  const double sparkle[] = {2349.3, 2793.8, 3520.0};
  for (int i = 0; i < 3; ++i)
    addTone(s, rate, {.start = 0.05 + 0.06 * i, .length = 0.25, .hz = sparkle[i], .level = 0.2, .decay = 0.07});
  normalise(s, 0.6f);
  return s;
}

// Two rising notes: something to look at.
eng::AudioSamples offer(int rate) {
  auto s = silence(rate, 0.4);
  addTone(s, rate, {.length = 0.15, .hz = 659.25, .level = 0.45, .attack = 0.01, .decay = 0.08, .wave = Wave::Triangle});
  addTone(s, rate, {.start = 0.11, .length = 0.29, .hz = 987.77, .level = 0.5, .attack = 0.01, .decay = 0.12,
                    .wave = Wave::Triangle, .overtone = 2.0, .overtoneLevel = 0.15});
  normalise(s, 0.55f);
  return s;
}

// A soft click.
eng::AudioSamples button(int rate) {
  auto s = silence(rate, 0.04);
  addTone(s, rate, {.length = 0.04, .hz = 1000, .glideTo = 700, .level = 0.5, .decay = 0.008});
  addNoise(s, rate, {.length = 0.01, .level = 0.3, .decay = 0.003, .lowHz = 7000, .highHz = 1500, .seed = 3});
  normalise(s, 0.35f);
  return s;
}

// A warm chord that swells in: welcome.
eng::AudioSamples consent(int rate) {
  auto s = silence(rate, 0.7);
  const double chord[] = {392.0, 493.88, 587.33, 783.99};
  for (int i = 0; i < 4; ++i)
    addTone(s, rate, {.start = 0.03 * i, .length = 0.65 - 0.03 * i, .hz = chord[i], .level = 0.3, .attack = 0.06,
                      .decay = 0.25, .wave = Wave::Triangle});
  normalise(s, 0.6f);
  return s;
}

constexpr std::array<EffectRecipe, 12> kRecipes{{
    {kChop, chop},
    {kPiece, piece},
    {kDiamond, diamond},
    {kPayment, payment},
    {kBuilding, building},
    {kTile, tile},
    {kExchange, exchange},
    {kPayout, payout},
    {kRewardBox, rewardBox},
    {kOffer, offer},
    {kButton, button},
    {kConsent, consent},
}};

}  // namespace

std::span<const EffectRecipe> effectRecipes() { return kRecipes; }

Recipe recipeOf(std::string_view name) {
  for (const EffectRecipe& r : kRecipes)
    if (r.name == name) return r.make;
  return nullptr;
}

}  // namespace game::sound
