#include "app/desktop/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace app {

SdlAudio::SdlAudio() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    noDevice_ = "the audio subsystem is not running";
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms a pull: short enough for a tap to feel answered
  want.callback = &SdlAudio::pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The format and channels are converted by SDL when the device differs; its rate is
  // taken as it is, and the sounds are made at it.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    noDevice_ = SDL_GetError();
    if (noDevice_.empty()) noDevice_ = "no output device";
    return;
  }
  mixer_ = std::make_unique<eng::Mixer>(have.freq);
  attachMixer(mixer_.get());
  SDL_PauseAudioDevice(device_, silent() ? 1 : 0);
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);  // the audio thread has stopped once this returns
  attachMixer(nullptr);
}

uint64_t SdlAudio::samplesPulled() const {
  if (!device_) return 0;
  SDL_LockAudioDevice(device_);
  const uint64_t n = pulled_;
  SDL_UnlockAudioDevice(device_);
  return n;
}

void SdlAudio::silenceChanged(bool silent) {
  if (device_) SDL_PauseAudioDevice(device_, silent ? 1 : 0);
}

void SdlAudio::pull(void* self, Uint8* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const size_t count = size_t(bytes) / sizeof(float);
  // SDL's buffer has no alignment promise beyond its own: mix into floats, then copy.
  float buffer[1024];
  size_t done = 0;
  while (done < count) {
    const size_t n = std::min(count - done, sizeof(buffer) / sizeof(float));
    audio.mixer_->mix(buffer, n);
    std::memcpy(stream + done * sizeof(float), buffer, n * sizeof(float));
    done += n;
  }
  audio.pulled_ += count;
}

}  // namespace app
