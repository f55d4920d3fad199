#pragma once
#include <span>
#include <string_view>

#include "platform/services/audio_mixer.h"

namespace game::sound {

// How one effect is made, at a sample rate.
using Recipe = eng::AudioSamples (*)(int rate);

struct EffectRecipe {
  std::string_view name;
  Recipe make;
};

// Every effect of sound_names.h, each with its recipe.
std::span<const EffectRecipe> effectRecipes();
// The recipe of one effect, or null.
Recipe recipeOf(std::string_view name);

}  // namespace game::sound
