/*
 * Gathers haptic pulses, sounds and log lines into one bounded queue and hands it out as JSON.
 * Pulses and sounds wait in their recording devices until a log line arrives or a take is asked
 * for, and are then merged into the queue. The log sink shares ownership of the state, so the
 * state can outlive the recorder; the alive flag then makes the sink ignore new lines.
 */
#include "app/protocol/event_recorder.h"

#include "app/protocol/json_writer.h"
#include "platform/time/game_clock.h"

namespace protocol {

EventRecorder::EventRecorder(eng::Log& log) : state_(std::make_shared<State>()) {
  // The devices are members of State, so capturing the shared_ptr here would make State own itself
  // and never be freed. The raw pointer lasts as long as they do.
  state_->haptics.setClock([s = state_.get()] { return s->now(); });
  state_->audio.setClock([s = state_.get()] { return s->now(); });
  // Debug lines are let in because prefixed lines become events at whatever level they come; onLog
  // drops the unprefixed Debug ones.
  log.addSink(
      [s = state_](const eng::LogEntry& e) {
        if (s->alive) s->onLog(e);
      },
      eng::LogLevel::Debug);
}

EventRecorder::~EventRecorder() { state_->alive = false; }

void EventRecorder::setClock(const eng::GameClock* clock) {
  state_->now();  // remember the last time of the old clock
  state_->clock = clock;
}

double EventRecorder::State::now() {
  if (clock) lastTime = clock->seconds();
  return lastTime;
}

void EventRecorder::State::push(Event e) {
  events.push_back(std::move(e));
  // Each push adds one event, so removing one is enough: the 10001st pushes out the first.
  if (events.size() > kMaxEvents) {
    events.pop_front();
    ++dropped;
  }
}

void EventRecorder::State::drainDevices() {
  const auto pulses = haptics.take();
  const auto sounds = audio.take();
  size_t i = 0, j = 0;
  while (i < pulses.size() || j < sounds.size()) {
    // A merge that relies on each list being in time order. Pulses at 1 and 3 with sounds at 1 and
    // 2 give pulse 1, sound 1, sound 2, pulse 3.
    if (j == sounds.size() || (i < pulses.size() && pulses[i].time <= sounds[j].time)) {
      push({pulses[i].time, "haptic", {{"type", eng::hapticKindName(pulses[i].kind)}}});
      ++i;
    } else {
      const auto& heard = sounds[j++];
      push({heard.time, heard.cue.music ? "music" : "sound", {{"name", heard.cue.name}}});
    }
  }
}

void EventRecorder::State::onLog(const eng::LogEntry& e) {
  // Pulses and sounds asked before this line come before it.
  drainDevices();
  const double t = now();
  const std::string_view text = e.message;
  if (text.starts_with(kAnalyticsLinePrefix)) {
    push({t, "analytics", {{"event", std::string(text.substr(kAnalyticsLinePrefix.size()))}}});
  } else if (text.starts_with(kMessageLinePrefix)) {
    push({t, "message", {{"text", std::string(text.substr(kMessageLinePrefix.size()))}}});
  } else if (text.starts_with(kAdLinePrefix)) {
    push({t, "ad", {{"what", std::string(text.substr(kAdLinePrefix.size()))}}});
  } else if (text.starts_with(kPopupLinePrefix)) {
    push({t, "popup", {{"text", std::string(text.substr(kPopupLinePrefix.size()))}}});
  } else if (text.starts_with(kSequenceLinePrefix)) {
    // "<name> <phase>"
    const std::string_view rest = text.substr(kSequenceLinePrefix.size());
    // Splitting at the last space lets the name contain spaces. Without a space, the whole rest is
    // the name and the phase is empty.
    const size_t space = rest.rfind(' ');
    push({t, "sequence", {{"name", std::string(rest.substr(0, space))},
                          {"phase", space == std::string_view::npos ? std::string() : std::string(rest.substr(space + 1))}}});
  } else if (e.level != eng::LogLevel::Debug) {
    push({t, "log", {{"level", eng::logLevelName(e.level)}, {"message", e.message}}});
  }
}

std::string EventRecorder::takeJson() {
  State& s = *state_;
  s.drainDevices();
  JsonWriter w;
  w.beginObject().key("events").beginArray();
  for (const Event& e : s.events) {
    w.beginObject().field("t", e.time).field("kind", e.kind);
    for (const auto& [key, text] : e.details) w.field(key, text);
    w.endObject();
  }
  w.endArray();
  if (s.dropped > 0) w.field("dropped", uint64_t(s.dropped));
  w.endObject();
  s.events.clear();
  s.dropped = 0;
  return w.take();
}

}  // namespace protocol
