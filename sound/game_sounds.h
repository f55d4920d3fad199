#pragma once

namespace eng {
class Audio;
}

namespace game::sound {

// Music sits well under the effects.
inline constexpr float kMusicVolume = 0.35f;

// Makes every effect and the music for an audio service that plays samples (none for a
// silent one), once: a service that has them already is left as it is.
void loadGameSounds(eng::Audio& audio);

}  // namespace game::sound
