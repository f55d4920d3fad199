/*
 * Turns objects, components and field values into JSON through the engine's own converters,
 * passing protocolPathOf so that references to objects come out as protocol paths.
 */
#include "app/protocol/object_json.h"

#include "app/protocol/json_writer.h"
#include "app/protocol/object_path.h"
#include "platform/content/field_json.h"
#include "platform/scene/game_object.h"

namespace protocol {

// Children are counted but not written, so the answer does not grow with the hierarchy below the
// object.
std::string objectJson(const eng::GameObject& o) {
  JsonWriter w;
  w.beginObject()
      .field("path", protocolPathOf(o))
      .field("name", o.name())
      .field("tag", o.tag())
      .field("activeSelf", o.activeSelf())
      .field("activeInHierarchy", o.activeInHierarchy());
  // These helpers return finished JSON, so it goes in with raw(); value() would quote it as a
  // string.
  w.key("position").raw(valueJson(o.position()));
  w.key("localPosition").raw(valueJson(o.localPosition()));
  w.key("localRotation").raw(valueJson(o.localRotation()));
  w.key("localScale").raw(valueJson(o.localScale()));
  w.field("childCount", uint64_t(o.childCount()));
  w.key("components").beginArray();
  for (auto& c : o.components()) w.raw(componentJson(*c));
  w.endArray().endObject();
  return w.take();
}

std::string componentJson(const eng::Component& component) { return eng::componentToJson(component, protocolPathOf); }

// An empty optional means the field is missing, so callers can leave out the key.
std::optional<std::string> fieldJson(const eng::Component& component, std::string_view field) {
  return eng::fieldToJson(component, field, protocolPathOf);
}

std::string valueJson(const eng::FieldValue& value) { return eng::fieldValueToJson(value, protocolPathOf); }

}  // namespace protocol
