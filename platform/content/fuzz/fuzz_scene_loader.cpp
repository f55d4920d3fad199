// Feeds arbitrary bytes to the scene loader: whatever the file, loading either builds a
// scene or reports errors, and never crashes, leaks or trips a sanitizer. A loaded scene
// is also cloned, read back as JSON and run for a few frames, since that is what follows
// a load in the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/engine_types.h"
#include "platform/content/field_json.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/scene/frame_loop.h"

namespace {

using namespace eng;

// One field of every kind and methods of every argument, as the game's behaviours have.
class FuzzProbe : public Behaviour {
 public:
  bool Flag = false;
  int32_t Count = 0;
  float Speed = 0;
  std::string Title;
  Vec2 Size{0, 0};
  Vec3 Offset{0, 0, 0};
  Vec4 Rect{0, 0, 0, 0};
  Quat Turn{1, 0, 0, 0};
  Color Tint;
  ObjectRef Target;
  Ref<FuzzProbe> Buddy;
  std::vector<int32_t> Counts;
  std::vector<float> Weights;
  std::vector<std::string> Names;
  std::vector<Vec3> Points;
  std::vector<ObjectRef> Objects;
  std::vector<Ref<FuzzProbe>> Probes;

  void Ping() { ++Count; }
  void Hit(int32_t n) { Count += n & 0xff; }
  void Push(float f) { Speed = f; }
  void Say(std::string s) { Title = std::move(s); }
  void Toggle(bool b) { Flag = b; }
  void Aim(ObjectRef o) { Target = o; }

  void physicsStep() override {
    // Follows its references each step, as behaviours do.
    if (GameObject* t = Target.get()) Offset = t->position();
    if (FuzzProbe* b = Buddy.get()) Count += b->Flag ? 1 : 0;
  }

  static void describe(TypeBuilder<FuzzProbe>& t) {
    t.field("Flag", &FuzzProbe::Flag);
    t.field("Count", &FuzzProbe::Count);
    t.field("Speed", &FuzzProbe::Speed);
    t.field("Title", &FuzzProbe::Title);
    t.field("Size", &FuzzProbe::Size);
    t.field("Offset", &FuzzProbe::Offset);
    t.field("Rect", &FuzzProbe::Rect);
    t.field("Turn", &FuzzProbe::Turn);
    t.field("Tint", &FuzzProbe::Tint);
    t.field("Target", &FuzzProbe::Target);
    t.field("Buddy", &FuzzProbe::Buddy);
    t.field("Counts", &FuzzProbe::Counts);
    t.field("Weights", &FuzzProbe::Weights);
    t.field("Names", &FuzzProbe::Names);
    t.field("Points", &FuzzProbe::Points);
    t.field("Objects", &FuzzProbe::Objects);
    t.field("Probes", &FuzzProbe::Probes);
    t.method("Ping", &FuzzProbe::Ping);
    t.method("Hit", &FuzzProbe::Hit);
    t.method("Push", &FuzzProbe::Push);
    t.method("Say", &FuzzProbe::Say);
    t.method("Toggle", &FuzzProbe::Toggle);
    t.method("Aim", &FuzzProbe::Aim);
  }
};

const TypeRegistry& registry() {
  static TypeRegistry r = [] {
    TypeRegistry reg;
    registerEngineTypes(reg);
    reg.add<FuzzProbe>("FuzzProbe");
    return reg;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Log quiet;  // no sinks: run-time warnings of a fuzzed scene are expected
  Services services;
  services.log = &quiet;
  Scene scene(registry(), services);
  SceneLoadOptions options;
  // Low enough to keep each input fast, high enough that a template placed many times over
  // the limit would show in memory if its copies were not counted first; the limit itself
  // is part of what is fuzzed.
  options.maxObjects = 20000;
  options.maxValues = 200000;
  SceneLoadResult result = loadSceneText(scene, text, "fuzz.json", options);
  // The loader reads JSON from the text itself: it must call malformed exactly what the
  // JSON library does, wherever no limit stopped it first.
  bool malformed = false, limited = false;
  if (!result)
    for (auto& e : result.error()) {
      malformed = malformed || e.message.rfind("malformed JSON", 0) == 0;
      limited = limited || e.message.find("nested deeper than 256") != std::string::npos ||
                e.message.find("JSON values") != std::string::npos;
    }
  if (!limited && malformed == nlohmann::json::accept(text)) __builtin_trap();
  if (!result) {
    if (scene.objectCount() != 0) __builtin_trap();  // a bad file must leave nothing behind
    for (auto& e : result.error()) (void)e.toString();
    return 0;
  }
  scene.random().reseed(result->settings.seed);
  for (const ObjectRef& root : result->roots)
    if (GameObject* o = root.get()) {
      for (auto& c : o->components()) (void)componentToJson(*c);
      scene.clone(*o, nullptr);
    }
  FrameLoop loop(scene);
  loop.runFixedFrames(3);
  return 0;
}
