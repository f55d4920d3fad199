#include "app/protocol/scene_reading.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

namespace protocol {

const eng::Component* hubComponent(eng::Scene& scene) {
  eng::GameObject* o = scene.findWithTag("GameController");
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (c->type() && c->type()->isA("GameController")) return c.get();
  return nullptr;
}

std::optional<eng::FieldValue> rawField(const eng::Component& c, std::string_view field) {
  const eng::FieldInfo* info = c.type() ? c.type()->field(field) : nullptr;
  if (!info) return std::nullopt;
  return info->get(c);
}

void forEachComponentOf(eng::Scene& scene, std::string_view type, Reach reach,
                        const std::function<void(eng::GameObject&, const eng::Component&)>& visit) {
  scene.forEachObject([&](eng::GameObject& o) {
    if (o.pendingDestroy() || (reach == Reach::Active && !o.activeInHierarchy())) return;
    for (auto& c : o.components())
      if (c->type() && c->type()->isA(type)) visit(o, *c);
  });
}

}  // namespace protocol
