#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/field_value.h"

namespace eng {

class Component;
class GameObject;

// "Root/Child/Grandchild": names from the scene root, as Scene::findByPath takes them.
std::string objectPath(const GameObject& object);

// How a tool names the object a reference points at (a tool with its own path syntax
// passes its own, one that names an object even among siblings of one name).
using ObjectNamer = std::string (*)(const GameObject& object);

// Registered fields as JSON text, for tools (the headless protocol's `get`). Values use the
// scene-file forms where they exist (vectors and colours as arrays, rotations as
// {"quaternion": [x, y, z, w]}); a reference to a live object reads as {"object": "Root/Child"},
// to a component as {"object": "Root/Child", "type": "TypeName"}, an empty one as null.
// A field registered as records (TypeBuilder::records) adds each live target's own fields:
// {"object", "type", "fields": {...}} (a record pointing back at one being written stays a
// plain reference). A bare value knows no field, so fieldValueToJson writes references only.
std::string fieldValueToJson(const FieldValue& value, ObjectNamer nameOf = objectPath);

// The named registered field of `component` (its own or its bases'); nullopt when the
// component's type has no such field or is not registered.
[[nodiscard]] std::optional<std::string> fieldToJson(const Component& component, std::string_view field,
                                                     ObjectNamer nameOf = objectPath);

// {"type": "TypeName", "enabled": true, "fields": {"Name": value, ...}}
std::string componentToJson(const Component& component, ObjectNamer nameOf = objectPath);

}  // namespace eng
