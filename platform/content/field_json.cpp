#include "platform/content/field_json.h"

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
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

json numbers(std::initializer_list<float> fs) {
  json a = json::array();
  for (float f : fs) a.push_back(number(f));
  return a;
}

json toJson(const FieldValue& v);

json objectRefJson(const ObjectRef& r) {
  const GameObject* o = r.get();
  if (!o) return nullptr;
  return json{{"object", objectPath(*o)}};
}

json componentRefJson(const ComponentRef& r) {
  const Component* c = r.get();
  if (!c) return nullptr;
  json j{{"object", objectPath(c->object())}};
  j["type"] = c->type() ? c->type()->name : std::string("unregistered");
  return j;
}

json toJson(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> json {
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
        else if constexpr (std::is_same_v<T, ObjectRef>)
          return objectRefJson(x);
        else if constexpr (std::is_same_v<T, ComponentRef>)
          return componentRefJson(x);
        else {
          json a = json::array();
          for (auto& e : x) a.push_back(toJson(e));
          return a;
        }
      },
      v.v);
}

std::string text(const json& j) {
  // Strings set at run time may not be valid UTF-8: replace rather than throw.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

json componentJson(const Component& c) {
  json j;
  j["type"] = c.type() ? c.type()->name : std::string("unregistered");
  j["enabled"] = c.enabled();
  json fields = json::object();
  if (c.type())
    for (const FieldInfo* f : c.type()->allFields()) fields[f->name] = toJson(f->get(c));
  j["fields"] = std::move(fields);
  return j;
}

}  // namespace

std::string objectPath(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name();
  }
  return out;
}

std::string fieldValueToJson(const FieldValue& value) { return text(toJson(value)); }

std::optional<std::string> fieldToJson(const Component& component, std::string_view field) {
  if (!component.type()) return std::nullopt;
  const FieldInfo* f = component.type()->field(field);
  if (!f) return std::nullopt;
  return text(toJson(f->get(component)));
}

std::string componentToJson(const Component& component) { return text(componentJson(component)); }

std::string objectToJson(const GameObject& o) {
  json j;
  j["path"] = objectPath(o);
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["activeSelf"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  const Vec3 p = o.position(), lp = o.localPosition(), ls = o.localScale();
  const Quat lr = o.localRotation();
  j["position"] = numbers({p.x, p.y, p.z});
  j["localPosition"] = numbers({lp.x, lp.y, lp.z});
  j["localRotation"] = json{{"quaternion", numbers({lr.x, lr.y, lr.z, lr.w})}};
  j["localScale"] = numbers({ls.x, ls.y, ls.z});
  j["childCount"] = o.childCount();
  json cs = json::array();
  for (auto& c : o.components()) cs.push_back(componentJson(*c));
  j["components"] = std::move(cs);
  return text(j);
}

}  // namespace eng
