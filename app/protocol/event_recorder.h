#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/services/event_lines.h"
#include "platform/services/log.h"
#include "core/sequence_line.h"
#include "player/popup_line.h"

namespace eng {
class GameClock;
}

namespace protocol {

// Log lines that start with one of the prefixes of platform/services/event_lines.h (and
// the game's pop-up prefix) become their own kind of event (the prefix taken off): the
// game's analytics, the messages it shows the player and the score pop-ups' texts.
using eng::kAdLinePrefix;
using eng::kAnalyticsLinePrefix;
using eng::kMessageLinePrefix;
using game::kPopupLinePrefix;
using game::kSequenceLinePrefix;

// What the game did that a driver may want to see, in the order it happened, stamped with
// game seconds: haptic pulses (through a RecordingHaptics on the game clock), sounds heard
// (through a RecordingAudio: "sound" for an effect, "music" for a track that starts to be
// heard) and log lines at info level and above. Handed out and cleared by takeJson().
class EventRecorder {
 public:
  // Kept between two takes; past it the oldest are dropped and counted, so a long run
  // that never asks costs bounded memory.
  static constexpr size_t kMaxEvents = 10000;

  // Adds a sink to `log`; the sink stays harmless after the recorder is gone.
  explicit EventRecorder(eng::Log& log);
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // The clock that stamps events; null before the scene exists and once it is gone
  // (events then carry the last time seen).
  void setClock(const eng::GameClock* clock);

  eng::Haptics& haptics() { return state_->haptics; }
  eng::RecordingAudio& audio() { return state_->audio; }

  // {"events": [...]} with every event since the last take, and "dropped": n when some
  // had to go.
  std::string takeJson();

 private:
  struct Event {
    double time;  // game seconds
    const char* kind;
    // The event's text members after "t" and "kind", in order.
    std::vector<std::pair<std::string_view, std::string>> details;
  };
  struct State {
    const eng::GameClock* clock = nullptr;
    double lastTime = 0;
    eng::RecordingHaptics haptics;
    eng::RecordingAudio audio;
    std::deque<Event> events;
    size_t dropped = 0;
    bool alive = true;

    double now();
    // Pulses and sounds asked so far, in the order of their times (pulses first at a tie).
    void drainDevices();
    void push(Event e);
    void onLog(const eng::LogEntry& entry);
  };
  std::shared_ptr<State> state_;

 public:
  ~EventRecorder();
};

}  // namespace protocol
