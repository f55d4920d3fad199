/*
 * Answers lookups on registered type descriptions. Member queries climb the base chain from the
 * derived type; the registry finds a type by name or by C++ type key. A lookup that finds nothing
 * returns null.
 */
#include "platform/scene/type_registry.h"

namespace eng {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Vec4: return "vec4";
    case FieldKind::Quat: return "quat";
    case FieldKind::Color: return "color";
    case FieldKind::Object: return "object";
    case FieldKind::Component: return "component";
    case FieldKind::Array: return "array";
  }
  // Reached only by a value outside the cases above.
  return "?";
}

// The derived type is searched first, so its field hides a base field of the same name.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::isA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

// Base fields come first: a base with a, b and a derived type with c give a, b, c. A name declared
// in both appears twice.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const FieldInfo*> out;
  if (base) out = base->allFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(TypeKey key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

void TypeRegistry::nameReferences() {
  for (auto& [name, info] : byName_)
    for (auto& f : info->fields) {
      // Names already set are kept and unknown targets stay empty, so a later call can fill them
      // once their type is registered.
      if (!f.referencedKey || !f.referencedType.empty()) continue;
      if (const TypeInfo* target = find(f.referencedKey)) f.referencedType = target->name;
    }
}

std::map<TypeKey, std::string>& TypeRegistry::typeNames() {
  // Built on first call and shared by the whole program, not held per registry.
  static std::map<TypeKey, std::string> names;
  return names;
}

}  // namespace eng
