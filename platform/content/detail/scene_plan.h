#pragma once
// What a scene file says, checked and with templates expanded, before anything is
// built in a scene. References are kept by id until every object is known.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/base/math.h"
#include "platform/content/load_error.h"
#include "platform/content/detail/text_arena.h"
#include "platform/content/scene_settings.h"
#include "platform/scene/field_value.h"

namespace eng {
class Component;
class GameObject;
class TypeInfo;
struct FieldInfo;
}  // namespace eng

namespace eng::content {

struct PlanObject;

// Ids are looked up in the innermost scope first (a template instance), then outward.
// Ids and paths are views of texts the plan keeps (ScenePlan::texts).
struct Scope {
  Scope* parent = nullptr;
  std::map<std::string_view, PlanObject*> ids;
  std::map<std::string_view, std::string_view> firstSeenAt;  // id -> JSON path, for duplicate errors
};

struct PlanRef {
  std::string_view id;
  std::vector<size_t> childPath;  // then down the children by index
  bool component = false;
  std::string_view type;  // component references: the registered type's name (the registry keeps it)
  size_t index = 0;  // the index-th component of that type on the object
  Scope* scope = nullptr;
  std::string_view where;
  // Filled in when resolved.
  PlanObject* object = nullptr;
  size_t componentIndex = 0;
};

struct PendingValue {
  enum class Kind { Plain, Ref, Array };
  Kind kind = Kind::Plain;
  FieldValue plain;
  PlanRef ref;
  std::vector<PendingValue> items;
};

struct PlanField {
  const FieldInfo* info = nullptr;
  PendingValue value;
  std::string_view where;
};

struct PlanComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<PlanField> fields;
  std::string_view where;
  bool tainted = false;  // a field value was refused or a reference leads nowhere: skip later checks
  Component* built = nullptr;

  void setField(PlanField f);  // replaces an earlier value of the same field
};

// One name an object goes by: an id in a scope.
struct PlanName {
  Scope* scope = nullptr;
  std::string_view id;
};

struct PlanObject {
  // Its own id in the scope it was written in, and for a template instance's root also the
  // id given where the instance is placed; copies of a template re-register every one.
  std::vector<PlanName> names;
  std::string name = "Object";
  std::string tag;
  bool active = true;
  bool templateHolder = false;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::vector<PlanComponent> components;
  std::vector<std::unique_ptr<PlanObject>> children;
  std::string_view where;
  GameObject* built = nullptr;
};

// Collects errors in the order they are found, each (path, message) once: a mistake
// inside a template placed thirty times is one error. Past kMaxErrors one last error says
// the list stops there, so that a file of millions of mistakes costs no more than a
// screenful of them.
class ErrorList {
 public:
  static constexpr size_t kMaxErrors = 1000;

  explicit ErrorList(std::string file) : file_(std::move(file)) {}
  void add(std::string_view path, std::string message);
  bool empty() const { return errors_.empty(); }
  size_t size() const { return errors_.size(); }
  const std::string& file() const { return file_; }
  std::vector<LoadError> take() { return std::move(errors_); }

 private:
  std::string file_;
  std::vector<LoadError> errors_;
  std::set<std::pair<std::string, std::string>> seen_;
};

// An animator controller from the file's "animations", under its name.
struct PlanAnimation {
  std::string name;
  std::string where;
  AnimatorController controller;
  // Per state, per event (in file order): whether the file gave an argument.
  std::vector<std::vector<bool>> argumentGiven;
};

struct ScenePlan {
  // First, so that it goes last: everything below holds views of its texts.
  TextArena texts;
  std::vector<std::unique_ptr<PlanObject>> roots;
  std::vector<PlanAnimation> animations;
  std::vector<std::unique_ptr<Scope>> scopes;
  // Compiled template bodies, kept for the lifetime of the plan (their scopes are in `scopes`).
  std::vector<std::unique_ptr<PlanObject>> templateBodies;
  SceneSettings settings;
  size_t templateCount = 0;
  bool overflowed = false;  // more objects than allowed: the plan is cut short
};

// JSON pointer helpers.
std::string pointerJoin(std::string_view base, std::string_view key);
std::string pointerJoin(std::string_view base, size_t index);

}  // namespace eng::content
