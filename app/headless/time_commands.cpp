// run SECONDS, frames N: advance game time in frames of 1/60 s.
#include "app/headless/json_writer.h"
#include "app/headless/protocol.h"
#include "app/headless/protocol_host.h"

namespace headless {

namespace {

// Bounds on one command: long enough for any balancing run (about 11.5 days of game
// time), short enough that game time in nanoseconds never overflows.
constexpr double kMaxRunSeconds = 1'000'000;
constexpr int64_t kMaxRunFrames = int64_t(kMaxRunSeconds) * kFramesPerSecond;

std::string timeAnswer(ProtocolHost& game) {
  JsonWriter w;
  w.beginObject().field("t", game.seconds()).endObject();
  return w.take();
}

std::string run(Protocol& p, const CommandArgs& args) {
  p.runSeconds(args.number(0, "SECONDS", 0, kMaxRunSeconds));
  return timeAnswer(p.game());
}

std::string frames(Protocol& p, const CommandArgs& args) {
  p.runFrames(uint64_t(args.integer(0, "N", 0, kMaxRunFrames)));
  return timeAnswer(p.game());
}

constexpr CommandSpec kCommands[] = {
    {"run", "run SECONDS", 1, 1, run, true},
    {"frames", "frames N", 1, 1, frames, true},
};

}  // namespace

std::span<const CommandSpec> timeCommands() { return kCommands; }

}  // namespace headless
