#pragma once
#include <SDL2/SDL_audio.h>

#include <memory>
#include <string>

#include "platform/services/audio.h"
#include "platform/services/audio_mixer.h"

namespace app {

// Audio on the desktop: the default output device, pulling mono float samples from the
// shared mixer on SDL's audio thread. The device is paused (no mixing at all) while the
// service is muted or held. Without a device (none there, SDL_AUDIODRIVER=dummy, a
// server that refuses) it stays silent: the game runs as before, with one log line.
// Needs SDL's audio subsystem.
class SdlAudio : public eng::Audio {
 public:
  static constexpr int kWantedRate = 44100;

  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool hasDevice() const { return device_ != 0; }
  // Why there is no device; empty when there is one.
  const std::string& noDeviceReason() const { return noDevice_; }
  // Samples the device has pulled so far.
  uint64_t samplesPulled() const;

 protected:
  void silenceChanged(bool silent) override;

 private:
  static void pull(void* self, Uint8* stream, int bytes);

  std::unique_ptr<eng::Mixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  std::string noDevice_;
  uint64_t pulled_ = 0;  // written on the audio thread, under the device's lock
};

}  // namespace app
