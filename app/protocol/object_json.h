#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/field_value.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace protocol {

// The protocol's one JSON form of objects, components and field values: the engine's
// field forms (platform/content/field_json.h), with every object, a reference's target
// included, named by its protocol path (protocolPathOf), so that `get` can read it back.

// {"path", "name", "tag", "activeSelf", "activeInHierarchy", "position", "localPosition",
//  "localRotation", "localScale", "childCount", "components": [...]}
std::string objectJson(const eng::GameObject& object);
// {"type": "TypeName", "enabled": true, "fields": {"Name": value, ...}}
std::string componentJson(const eng::Component& component);
// The registered field (its own or its bases'); nothing when the type has no such field.
[[nodiscard]] std::optional<std::string> fieldJson(const eng::Component& component, std::string_view field);
std::string valueJson(const eng::FieldValue& value);

}  // namespace protocol
