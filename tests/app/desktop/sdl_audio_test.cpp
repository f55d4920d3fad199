/*
 * Checks the sound output with and without an SDL audio device. With none, every call must be
 * harmless and nothing is pulled; with the dummy driver, the device's own thread pulls samples,
 * and samplesPulled() is how the tests see it running or paused.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/desktop/sdl_audio.h"
#include "sound/game_sounds.h"
#include "sound/sound_names.h"

namespace {

// Waits (a few seconds at most) for the device's thread to pull more than `than`.
bool pulledMoreThan(const app::SdlAudio& audio, uint64_t than) {
  // Polls 300 times at 10 ms, so about 3 s, because the pulling happens on another thread at its
  // own pace.
  for (int i = 0; i < 300; ++i) {
    if (audio.samplesPulled() > than) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST(SdlAudio, WithoutTheAudioSubsystemItIsSilentAndTheGameStillPlays) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  app::SdlAudio audio;
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_FALSE(audio.noDeviceReason().empty());
  EXPECT_FALSE(audio.wantsClips());
  game::sound::loadGameSounds(audio);
  audio.play(game::sound::kChop);
  audio.startMusic(game::sound::kMusic);
  audio.setMuted(true);
  EXPECT_EQ(audio.samplesPulled(), 0u);
}

TEST(SdlAudio, TheDummyDevicePullsTheMixWhileHeardAndNothingWhileMuted) {
  // Must come before the subsystem starts, which is when SDL chooses its driver.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  {
    // The inner scope destroys audio, and with it the device, before SDL_QuitSubSystem below.
    app::SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice()) << audio.noDeviceReason();
    EXPECT_GT(audio.sampleRate(), 0);
    game::sound::loadGameSounds(audio);
    EXPECT_TRUE(audio.mixer()->hasClip(game::sound::kChop));
    audio.startMusic(game::sound::kMusic);
    audio.play(game::sound::kChop);
    EXPECT_TRUE(pulledMoreThan(audio, 0));

    audio.setMuted(true);  // the device pauses: its thread mixes nothing more
    // Read after the mute, so samples pulled up to that moment are already counted.
    const uint64_t atMute = audio.samplesPulled();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(audio.samplesPulled(), atMute);

    audio.setMuted(false);
    EXPECT_TRUE(pulledMoreThan(audio, atMute));
  }
  // The test without a device asserts that the subsystem is not running, so it must not be left
  // on.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
