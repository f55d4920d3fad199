/*
 * Turns registered component fields into JSON text. The public functions look up a component's
 * type description, read the field values through it, build an nlohmann tree and hand it to text()
 * for dumping. Ordinary values go through toJson; fields marked inlineRecords go through
 * recordsJson, which calls back into fieldsJson for each live target. That recursion shares one
 * OpenRecords stack, and the component being written must be on it before its fields are visited.
 */
#include "platform/content/field_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

namespace eng {

namespace {

using nlohmann::json;

// A float as the shortest decimal that reads back as the same float: 0.1f gives 0.1,
// not 0.10000000149011612. Infinities and NaN have no JSON form and read as null.
json number(float f) {
  if (!std::isfinite(f)) return nullptr;
  char buf[32];
  // to_chars writes no terminator, so one is added for strtod. The shortest form of a float is
  // brief (-1.1754944e-38 takes 14 characters), which leaves room for it.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  // Parsing the decimal text gives the double nearest to it, which dumps in the same short form; a
  // direct cast would bring the extra digits back.
  return std::strtod(buf, nullptr);
}

json numbers(std::initializer_list<float> fs) {
  json a = json::array();
  for (float f : fs) a.push_back(number(f));
  return a;
}

// Visits the value's variant and picks the JSON form by type. The last branch takes arrays and
// calls toJson again for each element, so an empty array gives [].
json toJson(const FieldValue& v, ObjectNamer nameOf) {
  return std::visit(
      [nameOf](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>)
          return x;
        else if constexpr (std::is_same_v<T, float>)
          return number(x);
        else if constexpr (std::is_same_v<T, Vec2>)
          return numbers({x.x, x.y});
        else if constexpr (std::is_same_v<T, Vec3>)
          return numbers({x.x, x.y, x.z});
        else if constexpr (std::is_same_v<T, Vec4>)
          return numbers({x.x, x.y, x.z, x.w});
        else if constexpr (std::is_same_v<T, Quat>)
          return json{{"quaternion", numbers({x.x, x.y, x.z, x.w})}};
        else if constexpr (std::is_same_v<T, Color>)
          return numbers({x.r, x.g, x.b, x.a});
        else if constexpr (std::is_same_v<T, ObjectRef>) {
          const GameObject* o = x.get();
          if (!o) return nullptr;
          return json{{"object", nameOf(*o)}};
        } else if constexpr (std::is_same_v<T, ComponentRef>) {
          const Component* c = x.get();
          if (!c) return nullptr;
          return json{{"object", nameOf(c->object())}, {"type", c->type() ? c->type()->name : "unregistered"}};
        } else {
          json a = json::array();
          for (auto& e : x) a.push_back(toJson(e, nameOf));
          return a;
        }
      },
      v.v);
}

std::string text(const json& j) {
  // Strings set at run time may not be valid UTF-8: replace rather than throw.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The components whose fields are being written, outermost first: a record that points
// back at one of them reads as a plain reference, so cycles end.
using OpenRecords = std::vector<const Component*>;

// Declared ahead because recordsJson and fieldsJson call each other.
json fieldsJson(const Component& c, ObjectNamer nameOf, OpenRecords& open);

// A reference, or an array of them, to records: each target is written with its fields.
json recordsJson(const FieldValue& v, ObjectNamer nameOf, OpenRecords& open) {
  if (auto* arr = v.as<FieldArray>()) {
    json a = json::array();
    for (auto& e : *arr) a.push_back(recordsJson(e, nameOf, open));
    return a;
  }
  // The plain reference is the whole answer for an empty target or one already open; otherwise it
  // is the object that "fields" is added to.
  json j = toJson(v, nameOf);
  const auto* ref = v.as<ComponentRef>();
  const Component* record = ref ? ref->get() : nullptr;
  if (!record || std::find(open.begin(), open.end(), record) != open.end()) return j;
  // Only the chain of records being written is on the stack. An array [B, B] therefore writes B's
  // fields twice, while a reference from B back to its holder stays plain.
  open.push_back(record);
  j["fields"] = fieldsJson(*record, nameOf, open);
  open.pop_back();
  return j;
}

json fieldJson(const Component& c, const FieldInfo& f, ObjectNamer nameOf, OpenRecords& open) {
  return f.inlineRecords ? recordsJson(f.get(c), nameOf, open) : toJson(f.get(c), nameOf);
}

json fieldsJson(const Component& c, ObjectNamer nameOf, OpenRecords& open) {
  json fields = json::object();
  // An unregistered component has no field list and gives an empty object.
  if (c.type())
    for (const FieldInfo* f : c.type()->allFields()) fields[f->name] = fieldJson(c, *f, nameOf, open);
  return fields;
}

json componentJson(const Component& c, ObjectNamer nameOf) {
  json j;
  j["type"] = c.type() ? c.type()->name : std::string("unregistered");
  j["enabled"] = c.enabled();
  OpenRecords open{&c};
  j["fields"] = fieldsJson(c, nameOf, open);
  return j;
}

}  // namespace

std::string objectPath(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
  std::string out;
  // The chain runs from the object up to its root, so it is read backwards: Child, Root becomes
  // "Root/Child".
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name();
  }
  return out;
}

std::string fieldValueToJson(const FieldValue& value, ObjectNamer nameOf) { return text(toJson(value, nameOf)); }

std::optional<std::string> fieldToJson(const Component& component, std::string_view field, ObjectNamer nameOf) {
  if (!component.type()) return std::nullopt;
  const FieldInfo* f = component.type()->field(field);
  if (!f) return std::nullopt;
  // The component itself opens the stack, so a record field leading back to it ends as a plain
  // reference.
  OpenRecords open{&component};
  return text(fieldJson(component, *f, nameOf, open));
}

std::string componentToJson(const Component& component, ObjectNamer nameOf) {
  return text(componentJson(component, nameOf));
}

}  // namespace eng
