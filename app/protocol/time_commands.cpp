// run SECONDS, frames N: advance game time in frames of 1/60 s.
#include "app/protocol/command_table.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/protocol.h"

namespace protocol {

namespace {

// Bounds on one command: long enough for any balancing run (about 11.5 days of game
// time), short enough that game time in nanoseconds never overflows.
constexpr double kMaxRunSeconds = 1'000'000;
constexpr int64_t kMaxRunFrames = int64_t(kMaxRunSeconds) * kFramesPerSecond;

std::string timeAnswer(Protocol& p) {
  JsonWriter w;
  w.beginObject().field("t", p.seconds()).endObject();
  return w.take();
}

std::string run(Protocol& p, const CommandArgs& args) {
  p.runSeconds(args.number(0, "SECONDS", 0, kMaxRunSeconds));
  return timeAnswer(p);
}

std::string frames(Protocol& p, const CommandArgs& args) {
  p.runFrames(uint64_t(args.integer(0, "N", 0, kMaxRunFrames)));
  return timeAnswer(p);
}

constexpr CommandSpec kCommands[] = {
    {"run", "run SECONDS", 1, 1, run, true},
    {"frames", "frames N", 1, 1, frames, true},
};

}  // namespace

std::span<const CommandSpec> timeCommands() { return kCommands; }

}  // namespace protocol
