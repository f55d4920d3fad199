// Behaviours that exist only for the runner's tests: they make the seed, the store and the
// event kinds visible through the protocol.
#include "tests/app/headless/test_behaviours.h"

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/services/haptics.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace headless::test {

namespace {

// Rolls the scene's random numbers at start and on demand, and logs each roll.
class DiceRoller : public eng::Behaviour {
 public:
  void start() override { Roll(); }
  void Roll() { scene().services().log->info("rolled " + std::to_string(scene().random().range(0, 1'000'000))); }
  static void describe(eng::TypeBuilder<DiceRoller>& t) { t.method("Roll", &DiceRoller::Roll); }
};

// Posts one event of each kind a driver can see, on demand.
class Announcer : public eng::Behaviour {
 public:
  int32_t Said = 0;
  void Say(std::string text) {
    ++Said;
    scene().services().log->info("message " + text);
  }
  void Track(std::string name) { scene().services().log->info("analytics " + name); }
  void Warn(std::string text) { scene().services().log->warn(text); }
  void Buzz() { scene().services().haptics->play(eng::HapticKind::Success); }
  void Debug() { scene().services().log->debug("not an event"); }
  static void describe(eng::TypeBuilder<Announcer>& t) {
    t.field("Said", &Announcer::Said);
    t.method("Say", &Announcer::Say)
        .method("Track", &Announcer::Track)
        .method("Warn", &Announcer::Warn)
        .method("Buzz", &Announcer::Buzz)
        .method("Debug", &Announcer::Debug);
  }
};

// Writes two keys every frame that must always agree: a store that kept half a frame
// would show them apart.
class FrameCounter : public eng::Behaviour {
 public:
  int32_t Frames = 0;
  void frame() override {
    ++Frames;
    auto& store = *scene().services().store;
    store.setInt("CounterFrames", Frames);
    store.setFloat("CounterHalf", float(Frames) * 0.5f);
  }
  static void describe(eng::TypeBuilder<FrameCounter>& t) { t.field("Frames", &FrameCounter::Frames); }
};

// Takes every kind of method argument and remembers the last one.
class Receiver : public eng::Behaviour {
 public:
  std::string Last;
  void Nothing() { Last = "none"; }
  void Int(int32_t v) { Last = "int " + std::to_string(v); }
  void Float(float v) { Last = "float " + std::to_string(v); }
  void Text(std::string v) { Last = "text " + v; }
  void Flag(bool v) { Last = v ? "bool true" : "bool false"; }
  void Object(eng::ObjectRef o) { Last = "object " + (o ? o->name() : std::string("none")); }
  static void describe(eng::TypeBuilder<Receiver>& t) {
    t.field("Last", &Receiver::Last);
    t.method("Nothing", &Receiver::Nothing)
        .method("Int", &Receiver::Int)
        .method("Float", &Receiver::Float)
        .method("Text", &Receiver::Text)
        .method("Flag", &Receiver::Flag)
        .method("Object", &Receiver::Object);
  }
};

}  // namespace

void registerTestTypes(eng::TypeRegistry& registry) {
  registry.add<DiceRoller>("DiceRoller");
  registry.add<Announcer>("Announcer");
  registry.add<FrameCounter>("FrameCounter");
  registry.add<Receiver>("Receiver");
}

}  // namespace headless::test
