#pragma once
// Internal to platform/content: JSON values to field values, by the registered field kind.
#include <optional>
#include <string>

#include "platform/content/detail/json_path.h"
#include "platform/content/detail/json_value.h"
#include "platform/content/detail/scene_plan.h"
#include "platform/scene/type_registry.h"

namespace eng::content {

struct ValueContext {
  const TypeRegistry& types;
  ErrorList& errors;
  Scope* scope;  // where ids in references are looked up first
  TextArena& texts;  // keeps the paths and ids the plan's values point at
};

// Each returns nullopt after reporting what is wrong at `where`.
std::optional<PendingValue> readFieldValue(JsonValue j, const FieldInfo& field, const JsonPath& where,
                                           const ValueContext& ctx);
std::optional<float> readFloat(JsonValue j, const JsonPath& where, ErrorList& errors);
std::optional<Vec3> readVec3(JsonValue j, const JsonPath& where, ErrorList& errors);
// [x, y, z] Euler degrees (applied z, then x, then y), or {"quaternion": [x, y, z, w]}.
std::optional<Quat> readRotation(JsonValue j, const JsonPath& where, ErrorList& errors);
// A number for a uniform scale, or [x, y, z].
std::optional<Vec3> readScale(JsonValue j, const JsonPath& where, ErrorList& errors);
std::optional<std::string> readString(JsonValue j, const JsonPath& where, ErrorList& errors);
std::optional<bool> readBool(JsonValue j, const JsonPath& where, ErrorList& errors);
std::optional<size_t> readIndex(JsonValue j, const JsonPath& where, ErrorList& errors);
// "27" or "2/0": child indices from an object down. Empty text is the object itself.
std::optional<std::vector<size_t>> parseChildPath(std::string_view text);

// Reports every key of the object `j` that is not in `allowed`.
void checkKeys(const JsonObject& j, std::initializer_list<std::string_view> allowed, const JsonPath& where,
               ErrorList& errors);

}  // namespace eng::content
