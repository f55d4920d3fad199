#pragma once
#include "platform/services/audio_mixer.h"

namespace game::sound {

// The tune under the game: eight bars of a slow four-chord round (soft pad, plucked bass,
// a pentatonic melody picked by a seeded walk), made to loop without a seam.
eng::AudioSamples musicLoop(int rate);

// Its length in seconds.
double musicLoopSeconds();

}  // namespace game::sound
