/*
 * Gives the scene tests two behaviours and a registry that knows both. Recorder writes its
 * lifecycle hooks as "label:hook" into a journal that several recorders can share, but only counts
 * physics steps and frames; Linker carries references and plain values for its describe() to
 * register.
 */
#pragma once
// Small behaviours that record what the engine does to them.
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/type_registry.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public eng::Behaviour {
 public:
  std::string label = "r";
  Journal* journal = nullptr;
  int steps = 0;
  int frames = 0;

  void note(const std::string& what) {
    // The journal belongs to the test; with none set, notes are dropped while the counters still
    // run.
    if (journal) journal->push_back(label + ":" + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void physicsStep() override { ++steps; }
  void frame() override { ++frames; }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

  static void describe(eng::TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
};

// Holds references of every kind, to check cloning.
class Linker : public eng::Behaviour {
 public:
  eng::ObjectRef target;
  eng::Ref<Recorder> recorder;
  std::vector<eng::ObjectRef> list;
  int value = 0;
  float speed = 0;
  int unregistered = 0;  // runtime state: not copied by clone

  static void describe(eng::TypeBuilder<Linker>& t) {
    t.field("target", &Linker::target);
    t.field("recorder", &Linker::recorder);
    t.field("list", &Linker::list);
    t.field("value", &Linker::value);
    t.field("speed", &Linker::speed);
  }
};

// Built on the first call and then shared by every caller, so a type added through this reference
// stays for later tests.
inline eng::TypeRegistry& registry() {
  static eng::TypeRegistry r = [] {
    eng::TypeRegistry reg;
    reg.add<Recorder>("Recorder");
    reg.add<Linker>("Linker");
    return reg;
  }();
  return r;
}

}  // namespace test
