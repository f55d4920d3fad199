// call PATH METHOD [ARG], pause, resume, quit, ad ACTION.
#include <array>
#include <limits>

#include "app/protocol/command_table.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/object_path.h"
#include "app/protocol/protocol.h"
#include "app/session/game_session.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/services/simulated_ad_network.h"

namespace protocol {

namespace {

std::string ok() { return R"({"ok":true})"; }

const char* argName(eng::MethodArg kind) {
  switch (kind) {
    case eng::MethodArg::None:
      return "no";
    case eng::MethodArg::Int:
      return "an Int";
    case eng::MethodArg::Float:
      return "a Float";
    case eng::MethodArg::String:
      return "a String";
    case eng::MethodArg::Bool:
      return "a Bool";
    case eng::MethodArg::Object:
      return "an object (a path)";
  }
  return "an unknown";
}

eng::FieldValue methodArgument(Protocol& p, const CommandArgs& args, const eng::MethodInfo& m) {
  if (m.arg == eng::MethodArg::None) {
    if (args.has(2)) args.fail(m.name + " takes no argument");
    return {};
  }
  if (!args.has(2)) args.fail(m.name + " takes " + argName(m.arg) + " argument");
  switch (m.arg) {
    case eng::MethodArg::Int:
      return int32_t(args.integer(2, "ARG", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    case eng::MethodArg::Float:
      return float(args.number(2, "ARG", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
    case eng::MethodArg::Bool:
      return args.boolean(2, "ARG");
    case eng::MethodArg::String:
      return args.text(2);
    case eng::MethodArg::Object: {
      PathLookup target = findByProtocolPath(p.scene(), args.text(2));
      if (!target) args.fail("ARG: " + target.error());
      return (*target)->ref();
    }
    case eng::MethodArg::None:
      break;
  }
  return {};
}

// As a button or an animation event would: the first component of the object whose
// registered type has the method.
std::string call(Protocol& p, const CommandArgs& args) {
  PathLookup found = findByProtocolPath(p.scene(), args.text(0));
  if (!found) args.fail(found.error());
  const std::string& method = args.text(1);
  for (auto& c : (*found)->components()) {
    if (!c->type()) continue;
    if (const eng::MethodInfo* m = c->type()->method(method)) {
      const eng::FieldValue arg = methodArgument(p, args, *m);
      m->invoke(*c, arg);
      return ok();
    }
  }
  args.fail("no component of '" + protocolPathOf(**found) + "' has a method '" + method + "'");
}

// An answer is a promise that the save holds what the game showed: a commit that failed
// says so, with its cause, although the pause (or the quit) itself took place.
std::string savedOrError(const app::SaveResult& saved, const CommandArgs& args, std::string_view done) {
  if (!saved)
    args.fail(std::string(done) + ", but the save could not be written (" + saved.error() +
              "); the changes are kept for the next try");
  return ok();
}

// As the system's pause and resume: the session tells the scene, then commits the store.
std::string setPaused(Protocol& p, const CommandArgs& args, bool paused) {
  if (p.paused == paused) args.fail(paused ? "already paused" : "not paused");
  p.paused = paused;
  return savedOrError(p.session().applicationPause(paused), args, paused ? "paused" : "resumed");
}

std::string pause(Protocol& p, const CommandArgs& args) { return setPaused(p, args, true); }
std::string resume(Protocol& p, const CommandArgs& args) { return setPaused(p, args, false); }

std::string quit(Protocol& p, const CommandArgs& args) {
  p.requestQuit();
  return savedOrError(p.saveNow(), args, "quitting");
}

// Each sends its report whatever the network's state; the game hears it at the start of
// the next frame, as it would hear a real network.
std::string ad(Protocol& p, const CommandArgs& args) {
  using Action = void (eng::SimulatedAdNetwork::*)();
  static constexpr std::array<std::pair<std::string_view, Action>, 5> kActions{{
      {"ready", &eng::SimulatedAdNetwork::makeReady},
      {"unready", &eng::SimulatedAdNetwork::makeUnready},
      {"finish", &eng::SimulatedAdNetwork::reportFinished},
      {"close", &eng::SimulatedAdNetwork::reportClosed},
      {"fail", &eng::SimulatedAdNetwork::reportShowFailed},
  }};
  const std::string& action = args.text(0);
  for (const auto& [name, act] : kActions) {
    if (name != action) continue;
    (p.session().ads().*act)();
    return ok();
  }
  args.fail("the action must be ready, unready, finish, close or fail, not '" + action + "'");
}

constexpr CommandSpec kCommands[] = {
    {"call", "call PATH METHOD [ARG]", 2, 3, call},
    {"pause", "pause", 0, 0, pause},
    {"resume", "resume", 0, 0, resume},
    {"quit", "quit", 0, 0, quit},
    {"ad", "ad ready|unready|finish|close|fail", 1, 1, ad},
};

}  // namespace

std::span<const CommandSpec> controlCommands() { return kCommands; }

}  // namespace protocol
