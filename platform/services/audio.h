#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/audio_mixer.h"

namespace eng {

// Why the audio is held still. It plays while no reason holds.
enum class AudioHold : uint8_t {
  Application = 1,  // the app is paused (focus lost, minimised, in the background)
  Video = 2,        // a full-screen video is playing
};

// One thing the game asked to be heard: an effect, or the start of a music track.
struct SoundCue {
  std::string name;
  VoiceSettings settings;
  bool music = false;
};

// Sounds by name; fire and forget. Muted or held, nothing is heard, nothing is mixed, and
// an effect asked meanwhile is dropped (the music goes on where it was once heard again).
// With a mixer attached the cues become samples; without one the service is silent, but
// a subclass still hears every cue that would have been audible (the recording backend).
class Audio {
 public:
  virtual ~Audio() = default;

  // The mixer that turns cues into samples (the device's, or an offline recording's);
  // null: silent. Must outlive the service or be detached first.
  void attachMixer(Mixer* mixer);
  Mixer* mixer() const { return mixer_; }
  // Only a service with a mixer needs the clips: the game makes them for it alone.
  bool wantsClips() const { return mixer_ != nullptr; }
  int sampleRate() const { return mixer_ ? mixer_->sampleRate() : 0; }
  void addClip(std::string name, AudioSamples samples);

  void play(std::string_view name, VoiceSettings settings = {});
  void startMusic(std::string_view name);
  void stopMusic();
  const std::string& music() const { return music_; }

  void setMasterVolume(float volume);
  void setMusicVolume(float volume);

  void setMuted(bool muted);
  bool muted() const { return muted_; }
  void setHeld(AudioHold reason, bool held);
  bool held() const { return holds_ != 0; }
  // Nothing can be heard: muted or held. The mixer is not run then.
  bool silent() const { return muted_ || holds_ != 0; }

  // Every effect asked for since the start, heard or not.
  uint64_t requests() const { return requests_; }

 protected:
  // An audible cue, after the mixer (if any) has it.
  virtual void heard(const SoundCue&) {}
  // silent() changed.
  virtual void silenceChanged(bool) {}

 private:
  void setSilence(bool wasSilent);

  Mixer* mixer_ = nullptr;
  std::string music_;
  bool musicHeard_ = false;  // the current track's start was heard
  bool muted_ = false;
  uint8_t holds_ = 0;
  uint64_t requests_ = 0;
};

class NullAudio : public Audio {};

// Remembers every audible cue with the game time it was asked at; silent unless a
// mixer is attached (an offline recording).
class RecordingAudio : public Audio {
 public:
  struct Heard {
    SoundCue cue;
    double time;
  };
  // `now` reads the game clock in seconds.
  explicit RecordingAudio(std::function<double()> now = {}) : now_(std::move(now)) {}
  void setClock(std::function<double()> now) { now_ = std::move(now); }
  const std::vector<Heard>& cues() const { return cues_; }
  std::vector<Heard> take() {
    std::vector<Heard> out;
    out.swap(cues_);
    return out;
  }

 protected:
  void heard(const SoundCue& cue) override { cues_.push_back({cue, now_ ? now_() : 0.0}); }

 private:
  std::function<double()> now_;
  std::vector<Heard> cues_;
};

}  // namespace eng
