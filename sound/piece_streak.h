#pragma once
#include <limits>

#include "platform/services/audio_mixer.h"

namespace game::sound {

// Pieces that reach the magnet close together climb in pitch, a little each, up to a cap;
// each also plays a little softer than the last, so that a whole node's 25 pieces sound
// like a run of ticks rather than one loud smear.
struct PieceStreak {
  static constexpr double kCloseSeconds = 0.15;  // game seconds since the last piece
  static constexpr int kMaxSteps = 12;           // pitch and softening stop climbing here
  static constexpr float kPitchStep = 0.02f;     // about a third of a semitone
  static constexpr float kSofterStep = 0.1f;

  double lastTime = -std::numeric_limits<double>::infinity();
  int steps = 0;

  // How the piece that arrives at `now` plays.
  eng::VoiceSettings next(double now);
};

}  // namespace game::sound
