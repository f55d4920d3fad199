#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/scene/field_value.h"

namespace eng {
class Component;
class GameObject;
class Scene;
}  // namespace eng

namespace protocol {

// What the state sections read of the scene, through the type registry.

// The hub's component, on the object tagged "GameController".
const eng::Component* hubComponent(eng::Scene& scene);

// A registered field's raw value, when the component's type has it.
std::optional<eng::FieldValue> rawField(const eng::Component& c, std::string_view field);

enum class Reach { Active, AlsoInactive };
// Every component whose type is or derives from `type`, in scene order, on objects not
// about to be destroyed (and active in the hierarchy unless `reach` says otherwise).
void forEachComponentOf(eng::Scene& scene, std::string_view type, Reach reach,
                        const std::function<void(eng::GameObject&, const eng::Component&)>& visit);

}  // namespace protocol
