// The sections of `state` for build sites, tiles and the payment tokens in the air, read
// through the type registry like the others.
#include "app/protocol/construction_sections.h"

#include <array>
#include <string_view>

#include "app/protocol/json_writer.h"
#include "app/protocol/object_path.h"
#include "app/protocol/scene_reading.h"
#include "construction/builder_sc.h"
#include "core/game_controller.h"
#include "platform/content/field_json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

namespace protocol {

namespace {

// The live components of one of the hub's registries, in registry order.
std::optional<std::vector<const eng::Component*>> registry(eng::Scene& scene, std::string_view field) {
  // No hub, no such field, or a field that is not an array gives nullopt, while an array without
  // live components gives an empty vector. Callers can tell the two apart.
  const eng::Component* hub = hubComponent(scene);
  const eng::FieldInfo* f = hub && hub->type() ? hub->type()->field(field) : nullptr;
  if (!f) return std::nullopt;
  const eng::FieldValue v = f->get(*hub);
  const auto* entries = v.as<eng::FieldArray>();
  if (!entries) return std::nullopt;
  std::vector<const eng::Component*> out;
  // Unset and dead references are dropped, so a position in the result may differ from the
  // position in the registry.
  for (const eng::FieldValue& e : *entries)
    if (const auto* ref = e.as<eng::ComponentRef>())
      if (const eng::Component* c = ref->get()) out.push_back(c);
  return out;
}

// The fallback is written out as raw JSON by the callers, so it must itself be valid JSON text,
// such as 0 or false.
std::string fieldOr(const eng::Component& c, std::string_view name, std::string_view fallback) {
  auto json = eng::fieldToJson(c, name);
  return json ? *json : std::string(fallback);
}

// {"Money": n, "Ore": n} from two fields of the target.
void pair(JsonWriter& w, std::string_view key, const eng::Component& c, std::array<std::string_view, 2> names,
          std::array<std::string_view, 2> fields) {
  // Names and fields are matched by position, so both arrays must list the two currencies in the
  // same order. A field that cannot be read shows as 0.
  w.key(key).beginObject();
  for (size_t i = 0; i < 2; ++i) w.key(names[i]).raw(fieldOr(c, fields[i], "0"));
  w.endObject();
}

// The component a reference field of `c` names, when it is set and alive.
const eng::Component* referenced(const eng::Component& c, std::string_view field) {
  // Unset, dead, missing and wrongly typed references all come back as null, so callers need a
  // single test.
  const eng::FieldInfo* f = c.type() ? c.type()->field(field) : nullptr;
  if (!f) return nullptr;
  const eng::FieldValue v = f->get(c);
  const auto* ref = v.as<eng::ComponentRef>();
  return ref ? ref->get() : nullptr;
}

// A finished site whose behaviour has gone: what the hub kept of it.
void finishedSite(JsonWriter& w, const game::FinishedSite& f) {
  // The object may be gone as well as its behaviour. Path and name are null then, while the
  // figures still come from the hub's record.
  const eng::GameObject* o = f.object.get();
  w.beginObject().key("path");
  if (o)
    w.value(protocolPathOf(*o)).key("name").value(o->name());
  else
    w.null().key("name").null();
  // Keys and their order match those of a live site in sitesSection, so a reader of the answer
  // handles one shape.
  w.key("index").value(int64_t(f.index)).key("kind").value(int64_t(f.kind));
  auto two = [&](std::string_view key, int32_t money, int32_t ore) {
    w.key(key).beginObject().key("Money").value(int64_t(money)).key("Ore").value(int64_t(ore)).endObject();
  };
  two("price", f.priceDollar, f.priceOre);
  two("remaining", f.remainingDollar, f.remainingOre);
  two("check", f.checkDollar, f.checkOre);
  w.key("unlocked").value(f.unlocked).key("finished").value(true).key("payable").value(false);
  w.endObject();
}

}  // namespace

// Absent when there is no hub or its list has no slots. A list whose slots are all dead and
// without records still gives an empty array.
std::optional<std::string> sitesSection(eng::Scene& scene) {
  const game::GameController* hub = game::findGameController(scene);
  if (!hub || hub->BuilderSC_Box.empty()) return std::nullopt;
  static constexpr std::array<std::string_view, 2> kNames{"Money", "Ore"};
  JsonWriter w;
  w.beginArray();
  // Walks the hub's own list by slot instead of using registry(), which drops dead entries: the
  // slot number is needed to look up the record of a finished site.
  for (size_t i = 0; i < hub->BuilderSC_Box.size(); ++i) {
    const game::BuilderSC* s = hub->BuilderSC_Box[i].get();
    if (!s) {
      // A dead slot without a record adds nothing, so the array can be shorter than the list;
      // identify a site by its "index", not by its place in the array.
      if (const game::FinishedSite* f = hub->finishedSite(int32_t(i))) finishedSite(w, *f);
      continue;
    }
    w.beginObject().key("path").value(protocolPathOf(s->object())).key("name").value(s->object().name());
    w.key("index").raw(fieldOr(*s, "index", "0")).key("kind").raw(fieldOr(*s, "BuildType", "0"));
    pair(w, "price", *s, kNames, {"Public_BuildCost_Dollar", "Public_BuildCost_Ore"});
    pair(w, "remaining", *s, kNames, {"BuildCount_Dollar", "BuildCount_Ore"});
    pair(w, "check", *s, kNames, {"BuildCount_Dollar_Proverka", "BuildCount_Ore_Proverka"});
    w.key("unlocked").raw(fieldOr(*s, "Unlock", "false")).key("finished").raw(fieldOr(*s, "FinishBool", "false"));
    // Whether standing in its pay zone charges now: shown, its zone switched on, not finished.
    const eng::Component* zone = referenced(*s, "BC");
    // The flag is compared as JSON text. A FinishBool that cannot be read falls back to "false"
    // and so counts as not finished.
    w.key("payable").value(s->object().activeInHierarchy() && zone && zone->enabled() &&
                           fieldOr(*s, "FinishBool", "false") == "false");
    w.endObject();
  }
  w.endArray();
  return w.take();
}

std::optional<std::string> tilesSection(eng::Scene& scene) {
  auto box = registry(scene, "PlitkaController_Box");
  // Emptiness is judged after dead tiles are dropped, so a registry with only dead entries leaves
  // the section out instead of giving [].
  if (!box || box->empty()) return std::nullopt;
  static constexpr std::array<std::string_view, 2> kNames{"Bitcoin", "Efir"};
  JsonWriter w;
  w.beginArray();
  for (const eng::Component* t : *box) {
    w.beginObject().key("path").value(protocolPathOf(t->object()));
    w.key("index").raw(fieldOr(*t, "index", "0")).key("type").raw(fieldOr(*t, "Type", "0"));
    pair(w, "price", *t, kNames, {"PlitkaOpenCost_Bitcoin", "PlitkaOpenCost_Efir"});
    pair(w, "remaining", *t, kNames, {"PlitkaOpenCount_Bitcoin", "PlitkaOpenCount_Efir"});
    pair(w, "check", *t, kNames, {"PlitkaOpenCount_Proverka_Bitcoin", "PlitkaOpenCount_Proverka_Efir"});
    w.key("unlocked").raw(fieldOr(*t, "Unlock", "false")).key("open").raw(fieldOr(*t, "Building", "false"));
    // The object whose trigger takes the payment.
    const eng::Component* zone = referenced(*t, "OpenScript");
    w.key("zone");
    if (zone)
      w.value(protocolPathOf(zone->object()));
    else
      w.null();
    w.endObject();
  }
  w.endArray();
  return w.take();
}

// Needs at least one live tile, as tilesSection does, so the two sections come and go together.
// The number is the hub's own field, not a count made from the tiles.
std::optional<std::string> tilesOpenSection(eng::Scene& scene) {
  const eng::Component* hub = hubComponent(scene);
  auto box = registry(scene, "PlitkaController_Box");
  if (!hub || !box || box->empty()) return std::nullopt;
  return eng::fieldToJson(*hub, "PlitkaCount");
}

namespace {
// Only the JSON text true counts; a number such as 1, or a field that cannot be read, gives false.
bool flag(const eng::Component& c, std::string_view name) { return fieldOr(c, name, "false") == "true"; }
}  // namespace

// What the tokens in the air took from each wallet (their steps less the refunds).
std::optional<std::string> inflightSection(SceneView& view) {
  // Only in a scene with a token spawner.
  const eng::Component* hub = hubComponent(view.scene());
  const eng::FieldInfo* spawner = hub ? hub->type()->field("VisSC") : nullptr;
  if (!spawner) return std::nullopt;
  const eng::FieldValue v = spawner->get(*hub);
  const auto* ref = v.as<eng::ComponentRef>();
  // An unset or dead spawner leaves the section out, whereas a live one with nothing in the air
  // reports four zeros.
  if (!ref || !ref->get()) return std::nullopt;
  std::array<long long, 4> sum{};  // Money, Ore, Bitcoin, Efir
  forEachComponentOf(view, "VisualBuidlPhfysic", Reach::Active, [&](eng::GameObject&, const eng::Component& c) {
    // Build chooses the currency pair, then Almaz or Efir chooses within it: Build with Almaz is
    // slot 1, Ore, and neither Build nor Efir is slot 2, Bitcoin. Efir is not looked at when Build
    // is set.
    const size_t slot = flag(c, "Build") ? (flag(c, "Almaz") ? 1 : 0) : (flag(c, "Efir") ? 3 : 2);
    // Amounts add up per slot: two Build tokens without Almaz that took 5 and 3 make Money 8.
    sum[slot] += std::stoll(fieldOr(c, "Taken", "0"));
  });
  JsonWriter w;
  w.beginObject();
  // Must stay in the slot order chosen above, since the index alone ties a name to its sum.
  static constexpr std::array<std::string_view, 4> kNames{"Money", "Ore", "Bitcoin", "Efir"};
  for (size_t i = 0; i < 4; ++i) w.key(kNames[i]).value(int64_t(sum[i]));
  w.endObject();
  return w.take();
}

}  // namespace protocol
