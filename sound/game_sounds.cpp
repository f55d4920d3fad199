/*
 * Renders the effects and then the music at the service's own sample rate and hands them over as
 * named clips.
 */
#include "sound/game_sounds.h"

#include <string>

#include "platform/services/audio.h"
#include "sound/effect_recipes.h"
#include "sound/music_loop.h"
#include "sound/sound_names.h"

namespace game::sound {

void loadGameSounds(eng::Audio& audio) {
  audio.setMusicVolume(kMusicVolume);
  // The mixer is reached only after the service has said it wants clips.
  if (!audio.wantsClips() || audio.mixer()->hasClip(kMusic)) return;
  const int rate = audio.sampleRate();
  for (const EffectRecipe& r : effectRecipes()) audio.addClip(std::string(r.name), r.make(rate));
  // Last: its presence says the whole set is there.
  audio.addClip(std::string(kMusic), musicLoop(rate));
}

}  // namespace game::sound
