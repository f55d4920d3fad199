#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/field_value.h"

namespace eng {
class Component;
class GameObject;
class Scene;
class TypeInfo;
}  // namespace eng

namespace protocol {

// What the state sections read of the scene, through the type registry.

// The hub's component, on the object tagged "GameController".
const eng::Component* hubComponent(eng::Scene& scene);

// A registered field's raw value, when the component's type has it.
std::optional<eng::FieldValue> rawField(const eng::Component& c, std::string_view field);

enum class Reach { Active, AlsoInactive };
using ComponentVisit = std::function<void(eng::GameObject&, const eng::Component&)>;

// One answer's look at the scene: the sections of one `state` share a single walk of it,
// made when a section first asks for components by type, instead of a walk each.
// Readers only: nothing may change the scene while a view of it is in use.
class SceneView {
 public:
  explicit SceneView(eng::Scene& scene) : scene_(scene) {}
  eng::Scene& scene() const { return scene_; }
  // Every component whose type is or derives from `type`, in scene order, on objects not
  // about to be destroyed (and active in the hierarchy unless `reach` says otherwise).
  void forEachComponentOf(std::string_view type, Reach reach, const ComponentVisit& visit);

 private:
  struct Entry {
    eng::GameObject* object;
    const eng::Component* component;
    size_t type;  // into types_
    bool active;
  };
  const std::vector<size_t>& entriesOf(std::string_view type);
  void walk();

  eng::Scene& scene_;
  bool walked_ = false;
  std::vector<Entry> entries_;                                    // scene order
  std::vector<const eng::TypeInfo*> types_;                       // each type met once
  std::map<std::string, std::vector<size_t>, std::less<>> byType_;  // type asked -> entries
};

inline void forEachComponentOf(SceneView& view, std::string_view type, Reach reach, const ComponentVisit& visit) {
  view.forEachComponentOf(type, reach, visit);
}

}  // namespace protocol
