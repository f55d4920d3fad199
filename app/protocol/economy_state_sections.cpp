// Read through the type registry, as every section of `state` is.
#include "app/protocol/economy_state_sections.h"

#include <string_view>

#include "app/protocol/json_writer.h"
#include "app/protocol/object_path.h"
#include "app/protocol/scene_reading.h"
#include "platform/content/field_json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

namespace protocol {

namespace {

// The registered field as JSON, or null when the type lacks it.
std::string fieldOr(const eng::Component& c, std::string_view field) {
  // The result is always JSON text, so callers can pass it to raw() right after a key without
  // leaving that key valueless.
  return eng::fieldToJson(c, field).value_or("null");
}

// Inactive stations count as well, so exchangeSection can report in a scene whose stations are all
// hidden, where exchangersSection gives nothing.
bool hasExchanger(SceneView& view) {
  bool any = false;
  forEachComponentOf(view, "ObmenStation", Reach::AlsoInactive, [&](eng::GameObject&, const eng::Component&) { any = true; });
  return any;
}

}  // namespace

// The array is opened before the scene is walked, so a separate flag has to tell "no producer"
// from a list with content.
std::optional<std::string> producersSection(SceneView& view) {
  JsonWriter w;
  w.beginArray();
  bool any = false;
  forEachComponentOf(view, "MoneyPassiveController", Reach::AlsoInactive,
                     [&](eng::GameObject& o, const eng::Component& c) {
                       any = true;
                       w.beginObject().key("path").value(protocolPathOf(o)).key("name").value(o.name());
                       w.key("value").raw(fieldOr(c, "Value")).key("stock").raw(fieldOr(c, "Stock"));
                       w.key("speed").raw(fieldOr(c, "Speed")).endObject();
                     });
  w.endArray();
  // A scene without producers yields nullopt, not "[]".
  if (!any) return std::nullopt;
  return w.take();
}

// Goes from the hub's "Upgrades" array through each component reference to the row, then reads the
// row's fields by their registered names.
std::optional<std::string> upgradesSection(eng::Scene& scene) {
  const eng::Component* controller = hubComponent(scene);
  if (!controller) return std::nullopt;
  const auto rows = rawField(*controller, "Upgrades");
  // The pointer reaches into the value held by rows, so rows has to stay in scope as long as list
  // is used.
  const auto* list = rows ? rows->as<eng::FieldArray>() : nullptr;
  if (!list || list->empty()) return std::nullopt;
  JsonWriter w;
  w.beginArray();
  for (size_t i = 0; i < list->size(); ++i) {
    const auto* ref = (*list)[i].as<eng::ComponentRef>();
    const eng::Component* row = ref ? ref->get() : nullptr;
    // An unset row is skipped but still uses up its number: with entry 1 empty, the output holds
    // indexes 0 and 2. If no entry is set the result is "[]", since only a missing or empty list
    // gives nullopt.
    if (!row) continue;
    w.beginObject().key("index").value(uint64_t(i)).key("name").raw(fieldOr(*row, "Name"));
    w.key("level").raw(fieldOr(*row, "Level")).key("cost").raw(fieldOr(*row, "Cost"));
    w.key("value").raw(fieldOr(*row, "Value")).key("interactable");
    const auto button = rawField(*row, "UpgradeButton");
    const auto* buttonRef = button ? button->as<eng::ComponentRef>() : nullptr;
    // The field may be missing or its reference may point to nothing, so both are tested. The key
    // is already written by now, so null has to fill it.
    if (buttonRef && buttonRef->get())
      w.raw(fieldOr(*buttonRef->get(), "interactable"));
    else
      w.null();
    // The comparison is on JSON text. A row without the field gives "null" and so counts as
    // "Bitcoin".
    w.key("currency").value(fieldOr(*row, "ZaEfir") == "true" ? "Efir" : "Bitcoin");
    w.key("button");
    if (buttonRef && buttonRef->get())
      w.value(protocolPathOf(buttonRef->get()->object()));
    else
      w.null();
    w.endObject();
  }
  w.endArray();
  return w.take();
}

std::optional<std::string> exchangersSection(SceneView& view) {
  JsonWriter w;
  w.beginArray();
  bool any = false;
  forEachComponentOf(view, "ObmenStation", Reach::Active, [&](eng::GameObject& o, const eng::Component& c) {
    any = true;
    // Dormant while its building's appear animation still exists.
    const auto anim = rawField(c, "Anim");
    const auto* animRef = anim ? anim->as<eng::ComponentRef>() : nullptr;
    w.beginObject().key("path").value(protocolPathOf(o));
    // isA also accepts derived types; a station of another type is reported as "bitcoin".
    w.key("kind").value(c.type()->isA("ObmenController2") ? "efir" : "bitcoin");
    // A missing "Anim" field reads the same as a reference whose target is gone: working is true.
    w.key("koef").raw(fieldOr(c, "Koef")).key("working").value(!(animRef && animRef->get())).endObject();
  });
  w.endArray();
  if (!any) return std::nullopt;
  return w.take();
}

std::optional<std::string> houseSection(SceneView& view) {
  std::optional<std::string> out;
  forEachComponentOf(view, "HouseController", Reach::Active, [&](eng::GameObject& o, const eng::Component& c) {
    // The callback cannot stop the walk, so later houses are visited and ignored once out is
    // filled.
    if (out) return;  // the first placed
    const auto anim = rawField(c, "Anim");
    const auto* animRef = anim ? anim->as<eng::ComponentRef>() : nullptr;
    const auto menu = rawField(c, "_OpenMenu");
    const auto* menuRef = menu ? menu->as<eng::ObjectRef>() : nullptr;
    JsonWriter w;
    w.beginObject().key("path").value(protocolPathOf(o)).key("ready").value(!(animRef && animRef->get()));
    w.key("menu");
    // Both branches write "menu" and "open", so the object has the same members with or without a
    // menu.
    if (menuRef && *menuRef)
      w.value(protocolPathOf(**menuRef)).key("open").value((*menuRef)->activeInHierarchy());
    else
      w.null().key("open").value(false);
    out = w.endObject().take();
  });
  return out;
}

std::optional<std::string> exchangeSection(SceneView& view) {
  const eng::Component* controller = hubComponent(view.scene());
  if (!controller || !hasExchanger(view)) return std::nullopt;
  const auto running = rawField(*controller, "ExchangeRunning");
  // The field must be registered as int32_t; with another type kind is null and the section gives
  // nothing.
  const auto* kind = running ? running->as<int32_t>() : nullptr;
  if (!kind) return std::nullopt;
  // An idle exchange is the JSON text null, which callers can tell from the nullopt returned when
  // there is no hub or station.
  if (*kind == 0) return std::string("null");
  JsonWriter w;
  w.beginObject().key("kind").value(*kind).key("koef").raw(fieldOr(*controller, "ObmenKoef"));
  w.key("tickDelay").raw(fieldOr(*controller, "ExchangeTickDelay"));
  w.key("coinDelay").raw(fieldOr(*controller, "ExchangeCoinDelay"));
  w.key("counterSpeed").raw(fieldOr(*controller, "ExchangeCounterSpeed")).endObject();
  return w.take();
}

}  // namespace protocol
