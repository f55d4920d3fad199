/*
 * Keeps the music name, the mute flag and the hold bits, and forwards requests to the mixer when
 * one is attached. Mute and hold changes both pass through setSilence, which reports only real
 * changes of silent() and delivers the music cue that was held back meanwhile.
 */
#include "platform/services/audio.h"

namespace eng {

void Audio::attachMixer(Mixer* mixer) {
  mixer_ = mixer;
  // A track asked for before the mixer came is started now.
  if (mixer_ && !music_.empty()) mixer_->startMusic(music_);
}

void Audio::addClip(std::string name, AudioSamples samples) {
  if (mixer_) mixer_->addClip(std::move(name), std::move(samples));
}

void Audio::play(std::string_view name, VoiceSettings settings) {
  ++requests_;
  if (silent()) return;
  if (mixer_) mixer_->play(name, settings);
  heard({std::string(name), settings, false});
}

void Audio::startMusic(std::string_view name) {
  if (music_ == name) return;
  music_ = std::string(name);
  musicHeard_ = false;
  if (mixer_) mixer_->startMusic(name);
  // While silent, musicHeard_ stays false, which lets setSilence give this cue later, and once.
  if (!silent()) {
    musicHeard_ = true;
    heard({music_, {}, true});
  }
}

void Audio::stopMusic() {
  music_.clear();
  musicHeard_ = false;
  if (mixer_) mixer_->stopMusic();
}

void Audio::setMasterVolume(float volume) {
  if (mixer_) mixer_->setMasterVolume(volume);
}

void Audio::setMusicVolume(float volume) {
  if (mixer_) mixer_->setMusicVolume(volume);
}

void Audio::setMuted(bool muted) {
  // Read before the flag changes, since setSilence compares old with new: muting while already
  // held reports nothing.
  const bool was = silent();
  muted_ = muted;
  setSilence(was);
}

void Audio::setHeld(AudioHold reason, bool held) {
  const bool was = silent();
  // Each reason owns a bit: with both held (3), releasing Video leaves 1, still silent.
  if (held)
    holds_ |= uint8_t(reason);
  else
    holds_ &= uint8_t(~uint8_t(reason));
  setSilence(was);
}

void Audio::setSilence(bool wasSilent) {
  const bool now = silent();
  if (now == wasSilent) return;
  silenceChanged(now);
  // A track started while nothing could be heard starts to be heard now.
  if (!now && !music_.empty() && !musicHeard_) {
    musicHeard_ = true;
    heard({music_, {}, true});
  }
}

}  // namespace eng
