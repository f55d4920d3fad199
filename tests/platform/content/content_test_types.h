#pragma once
// Behaviours with one field of every kind, and a journal of what the engine did to them.
#include <string>
#include <vector>

#include "platform/content/engine_types.h"
#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/type_registry.h"

namespace test {

using Journal = std::vector<std::string>;

// Hooks go to a journal shared by the test (not a registered field: runtime state).
inline Journal*& journal() {
  static Journal* j = nullptr;
  return j;
}

class Probe : public eng::Behaviour {
 public:
  std::string label;
  int32_t hits = 0;

  void note(const std::string& what) {
    if (journal()) journal()->push_back(label + ":" + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }

  void Ping() { note("Ping"); }
  void Hit(int32_t n) { hits += n; }

  static void describe(eng::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.field("hits", &Probe::hits);
    t.method("Ping", &Probe::Ping);
    t.method("Hit", &Probe::Hit);
  }
};

// A base with a field of its own, to see inherited fields load.
class Unit : public eng::Behaviour {
 public:
  float Health = 100;
  static void describe(eng::TypeBuilder<Unit>& t) { t.field("Health", &Unit::Health); }
};

class Everything : public Unit {
 public:
  bool Flag = false;
  int32_t Count = 0;
  float Speed = 0;
  std::string Title;
  eng::Vec2 Size{0, 0};
  eng::Vec3 Offset{0, 0, 0};
  eng::Vec4 Rect{0, 0, 0, 0};
  eng::Quat Turn{1, 0, 0, 0};
  eng::Quat Exact{1, 0, 0, 0};
  eng::Color Tint;
  eng::Color HexTint;
  eng::ObjectRef Target;
  eng::ObjectRef Nothing{};
  eng::Ref<Probe> Buddy;
  eng::Ref<Probe> BuddyByType;
  std::vector<int32_t> Counts;
  std::vector<float> Weights;
  std::vector<std::string> Names;
  std::vector<eng::Vec3> Points;
  std::vector<eng::ObjectRef> Objects;
  std::vector<eng::Ref<Probe>> Probes;
  eng::Ref<eng::Collider> Wall;  // an engine base type, filled with a subtype

  float scaled() const { return scaled_; }
  void setScaled(float v) { scaled_ = v * 2; }  // stored doubled, to see the setter run

  static void describe(eng::TypeBuilder<Everything>& t) {
    t.field("Flag", &Everything::Flag);
    t.field("Count", &Everything::Count);
    t.field("Speed", &Everything::Speed);
    t.field("Title", &Everything::Title);
    t.field("Size", &Everything::Size);
    t.field("Offset", &Everything::Offset);
    t.field("Rect", &Everything::Rect);
    t.field("Turn", &Everything::Turn);
    t.field("Exact", &Everything::Exact);
    t.field("Tint", &Everything::Tint);
    t.field("HexTint", &Everything::HexTint);
    t.field("Target", &Everything::Target);
    t.field("Nothing", &Everything::Nothing);
    t.field("Buddy", &Everything::Buddy);
    t.field("BuddyByType", &Everything::BuddyByType);
    t.field("Counts", &Everything::Counts);
    t.field("Weights", &Everything::Weights);
    t.field("Names", &Everything::Names);
    t.field("Points", &Everything::Points);
    t.field("Objects", &Everything::Objects);
    t.field("Probes", &Everything::Probes);
    t.field("Wall", &Everything::Wall);
    t.property("Scaled", &Everything::scaled, &Everything::setScaled);
  }

 private:
  float scaled_ = 0;
};

// A node in the shape the game's trees have: parts found by child index, a contact
// volume found through a reference, and a reference to a player outside the template.
class Node : public eng::Behaviour {
 public:
  float Toughness = 1;
  eng::ObjectRef Contact;
  eng::ObjectRef Player;
  eng::Ref<Probe> Spawner;
  eng::ObjectRef Prefab;

  void awake() override {
    if (journal()) journal()->push_back(object().name() + ":awake");
  }

  static void describe(eng::TypeBuilder<Node>& t) {
    t.field("Toughness", &Node::Toughness);
    t.field("Contact", &Node::Contact);
    t.field("Player", &Node::Player);
    t.field("Spawner", &Node::Spawner);
    t.field("Prefab", &Node::Prefab);
  }
};

inline eng::TypeRegistry& registry() {
  static eng::TypeRegistry r = [] {
    eng::TypeRegistry reg;
    eng::registerEngineTypes(reg);
    reg.add<Probe>("Probe");
    reg.add<Unit>("Unit");
    reg.add<Everything, Unit>("Everything");
    reg.add<Node>("Node");
    return reg;
  }();
  return r;
}

inline std::string fixture(const std::string& name) {
  return std::string(GAME_SOURCE_DIR) + "/tests/platform/content/fixtures/" + name;
}

}  // namespace test
