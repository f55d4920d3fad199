// get PATH [TYPE [FIELD]], state, store, find TAG, events: reading the game as JSON.
#include "app/protocol/command_table.h"
#include "app/protocol/event_recorder.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/object_json.h"
#include "app/protocol/object_path.h"
#include "app/protocol/protocol.h"
#include "app/protocol/store_entries_json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace protocol {

namespace {

// Joined for get()'s error text; a type without fields gives "none" instead of an empty list.
std::string fieldNames(const eng::TypeInfo& type) {
  std::string out;
  for (const eng::FieldInfo* f : type.allFields()) {
    if (!out.empty()) out += ", ";
    out += f->name;
  }
  return out.empty() ? "none" : out;
}

// Narrows from object to component to field and answers at the depth the arguments reach.
// args.fail() does not return, which is why each result can be dereferenced right after its check.
std::string get(Protocol& p, const CommandArgs& args) {
  eng::Scene& scene = p.scene();
  PathLookup found = findByProtocolPath(scene, args.text(0));
  if (!found) args.fail(found.error());
  const eng::GameObject& o = **found;
  if (!args.has(1)) return objectJson(o);

  const std::string& typeName = args.text(1);
  // Asked of the registry first, so a misspelt type gets a different error from a type this object
  // merely lacks.
  if (!scene.types().find(typeName)) args.fail("no type named '" + typeName + "' is registered");
  const eng::Component* component = nullptr;
  for (auto& c : o.components())
    if (c->type() && c->type()->isA(typeName)) {
      // The first match in component order wins, and a base type's name also matches a derived
      // component.
      component = c.get();
      break;
    }
  if (!component) args.fail("'" + protocolPathOf(o) + "' has no " + typeName);
  if (!args.has(2)) return componentJson(*component);

  const std::string& field = args.text(2);
  std::optional<std::string> json = fieldJson(*component, field);
  if (!json)
    args.fail(component->type()->name + " has no field '" + field + "' (fields: " + fieldNames(*component->type()) +
              ")");
  // The field's value is JSON text already, so it goes in raw; value() would write it as a string.
  JsonWriter w;
  w.beginObject().key(field).raw(*json).endObject();
  return w.take();
}

std::string state(Protocol& p, const CommandArgs&) { return p.stateSections().snapshot(p.scene()); }

std::string store(Protocol& p, const CommandArgs&) { return storeEntriesJson(p.store().entries()); }

// When no object is found the answer is {"paths":[]}, not an error. The paths come from
// protocolPathOf(), so they can serve as PATH for get and press.
std::string find(Protocol& p, const CommandArgs& args) {
  JsonWriter w;
  w.beginObject().key("paths").beginArray();
  for (eng::GameObject* o : p.scene().findAllWithTag(args.text(0))) w.value(protocolPathOf(*o));
  w.endArray().endObject();
  return w.take();
}

std::string events(Protocol& p, const CommandArgs&) { return p.events().takeJson(); }

// answer() enforces the two counts before calling the function, so get() and find() read argument
// 0 unchecked.
constexpr CommandSpec kCommands[] = {
    {"get", "get PATH [TYPE [FIELD]]", 1, 3, get},
    {"state", "state", 0, 0, state},
    {"store", "store", 0, 0, store},
    {"find", "find TAG", 1, 1, find},
    {"events", "events", 0, 0, events},
};

}  // namespace

std::span<const CommandSpec> queryCommands() { return kCommands; }

}  // namespace protocol
