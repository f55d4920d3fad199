// The sections of `state` that read the game. They reach the game's behaviours through
// the type registry (registered type and field names), never their C++ types, so that
// the runner reads whatever the scene file built.
#include <string_view>

#include "app/protocol/construction_sections.h"
#include "app/protocol/economy_state_sections.h"
#include "app/protocol/json_writer.h"
#include "app/protocol/object_json.h"
#include "app/protocol/object_path.h"
#include "app/protocol/scene_reading.h"
#include "app/protocol/state_sections.h"
#include "core/wallet.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/services/ad_network.h"

namespace protocol {

namespace {

// The first component of the first active object with `tag` whose registered type is
// (or derives from) `type`.
const eng::Component* taggedComponent(eng::Scene& scene, std::string_view tag, std::string_view type) {
  eng::GameObject* o = scene.findWithTag(tag);
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (c->type() && c->type()->isA(type)) return c.get();
  return nullptr;
}

std::optional<std::string> gameTime(eng::Scene& scene) {
  JsonWriter w;
  w.value(scene.clock().seconds());
  return w.take();
}

std::optional<std::string> loading(eng::Scene& scene) {
  const eng::Component* controller = taggedComponent(scene, "GameController", "GameController");
  if (!controller) return std::nullopt;
  return fieldJson(*controller, "Loading");
}

std::optional<std::string> wallets(eng::Scene& scene) {
  const eng::Component* controller = taggedComponent(scene, "GameController", "GameController");
  if (!controller) return std::nullopt;
  // Each balance field of the controller is named as the wallet's save key.
  JsonWriter w;
  w.beginObject();
  for (const auto& wallet : game::kWalletNames)
    if (auto json = fieldJson(*controller, wallet.key)) w.key(wallet.name).raw(*json);
  w.endObject();
  return w.take();
}

std::optional<std::string> player(eng::Scene& scene) {
  eng::GameObject* p = scene.findWithTag("Player");
  if (!p) return std::nullopt;
  const eng::Vec3 pos = p->position();
  JsonWriter w;
  w.beginObject().key("position").beginArray().value(pos.x).value(pos.y).value(pos.z).endArray().endObject();
  return w.take();
}

// Every tree and stone standing in the world (templates left out), in scene order.
std::optional<std::string> nodes(SceneView& view) {
  JsonWriter w;
  w.beginArray();
  bool any = false;
  forEachComponentOf(view, "TreeSC", Reach::Active, [&](eng::GameObject& o, const eng::Component& c) {
    any = true;
    const eng::Vec3 p = o.position();
    w.beginObject().key("path").value(protocolPathOf(o));
    if (auto ore = fieldJson(c, "Ore")) w.key("kind").value(*ore == "true" ? "stone" : "tree");
    if (auto progress = fieldJson(c, "ProgressCount")) w.key("progress").raw(*progress);
    w.key("position").beginArray().value(p.x).value(p.y).value(p.z).endArray().endObject();
  });
  w.endArray();
  if (!any) return std::nullopt;
  return w.take();
}

bool objectFieldActive(const eng::Component& c, std::string_view name) {
  auto v = rawField(c, name);
  const eng::ObjectRef* ref = v ? v->as<eng::ObjectRef>() : nullptr;
  return ref && *ref && (*ref)->activeInHierarchy();
}

const eng::Component* componentField(const eng::Component& c, std::string_view name) {
  auto v = rawField(c, name);
  const eng::ComponentRef* ref = v ? v->as<eng::ComponentRef>() : nullptr;
  return ref ? ref->get() : nullptr;
}

// The hub, in a scene that has the advert service beside it.
const eng::Component* hubWithAdverts(eng::Scene& scene) {
  if (!taggedComponent(scene, "GameController", "AdsManager")) return nullptr;
  return taggedComponent(scene, "GameController", "GameController");
}

// The box on offer while the offer panel is open, else null.
std::optional<std::string> offer(eng::Scene& scene) {
  const eng::Component* gc = hubWithAdverts(scene);
  if (!gc) return std::nullopt;
  if (!objectFieldActive(*gc, "AdsPredlPanel")) return "null";
  const bool money = objectFieldActive(*gc, "MoneyPredl");
  if (!money && !objectFieldActive(*gc, "AlmazPredl")) return "null";
  JsonWriter w;
  w.beginObject().key("kind").value(money ? "money" : "diamond");
  if (auto amount = fieldJson(*gc, money ? "MoneyAdsCount" : "AlmazAdsCount")) w.key("amount").raw(*amount);
  w.endObject();
  return w.take();
}

// The reward timer's count and whether the next chop drops a reward.
std::optional<std::string> reward(eng::Scene& scene) {
  const eng::Component* gc = hubWithAdverts(scene);
  if (!gc) return std::nullopt;
  auto time = fieldJson(*gc, "RewordTime");
  if (!time) return std::nullopt;
  const eng::Component* trigger = componentField(*gc, "PT");
  std::optional<std::string> pending;
  if (trigger) pending = fieldJson(*trigger, "RewardSpawnBool");
  JsonWriter w;
  w.beginObject().key("time").raw(*time).key("pending").raw(pending.value_or("false")).endObject();
  return w.take();
}

// The advert service: the placement the next video pays, its finished flag, whether the
// game runs (resumed) and whether the network has a video ready to show.
std::optional<std::string> ads(eng::Scene& scene) {
  const eng::Component* manager = taggedComponent(scene, "GameController", "AdsManager");
  const eng::Component* gc = taggedComponent(scene, "GameController", "GameController");
  if (!manager || !gc) return std::nullopt;
  const eng::AdNetwork* network = scene.services().ads;
  JsonWriter w;
  w.beginObject();
  if (auto v = fieldJson(*manager, "reward_ad_placement")) w.key("placement").raw(*v);
  if (auto v = fieldJson(*manager, "rewardfinish_Bool")) w.key("finished").raw(*v);
  if (auto v = fieldJson(*gc, "CarutiniStop")) w.key("resumed").raw(*v);
  w.key("ready").value(network && network->canShow(eng::kAdRewardedVideo));
  w.endObject();
  return w.take();
}

// Where the camera is taken (the player controller's target) and whether it is there.
std::optional<std::string> camera(eng::Scene& scene) {
  const eng::Component* gc = taggedComponent(scene, "GameController", "GameController");
  const eng::Component* pc = gc ? componentField(*gc, "PC") : nullptr;
  // Without a camera rig to move there is nothing to report.
  auto rig = pc ? rawField(*pc, "CameraTransform") : std::nullopt;
  const eng::ObjectRef* rigRef = rig ? rig->as<eng::ObjectRef>() : nullptr;
  if (!rigRef || !*rigRef) return std::nullopt;
  auto target = rawField(*pc, "ActiveTransform");
  const eng::ObjectRef* ref = target ? target->as<eng::ObjectRef>() : nullptr;
  JsonWriter w;
  w.beginObject().key("target");
  if (ref && *ref)
    w.value(protocolPathOf(**ref));
  else
    w.raw("null");
  w.key("arrived").raw(fieldJson(*pc, "CameraNaMeste").value_or("false")).endObject();
  return w.take();
}

// What the finished buildings have set, by the controller's own names; in a scene with sites.
std::optional<std::string> flags(eng::Scene& scene) {
  const eng::Component* gc = taggedComponent(scene, "GameController", "GameController");
  if (!gc || !scene.findWithTag("BuildingController")) return std::nullopt;
  JsonWriter w;
  w.beginObject();
  for (const char* name :
       {"ObmenBuildBool", "StiralkaBuild", "BitcoinFarmBuild", "OreBuild", "EfirFarmBuild", "Most_2", "Most_3"})
    if (auto v = fieldJson(*gc, name)) w.key(name).raw(*v);
  w.endObject();
  return w.take();
}

}  // namespace

void addGameStateSections(StateSections& sections) {
  sections.add("t", gameTime);
  sections.add("Loading", loading);
  sections.add("wallets", wallets);
  sections.add("player", player);
  sections.add("nodes", nodes);
  sections.add("offer", offer);
  sections.add("reward", reward);
  sections.add("ads", ads);
  sections.add("producers", producersSection);
  sections.add("upgrades", upgradesSection);
  sections.add("exchange", exchangeSection);
  sections.add("sites", sitesSection);
  sections.add("tiles", tilesSection);
  sections.add("tilesOpen", tilesOpenSection);
  sections.add("inflight", inflightSection);
  sections.add("camera", camera);
  sections.add("flags", flags);
  sections.add("exchangers", exchangersSection);
  sections.add("house", houseSection);
}

}  // namespace protocol
