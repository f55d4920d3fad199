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

const std::vector<size_t>& SceneView::entriesOf(std::string_view type) {
  if (!walked_) {
    walked_ = true;
    scene_.forEachObject([&](eng::GameObject& o) {
      if (o.pendingDestroy()) return;
      for (auto& c : o.components())
        if (c->type()) entries_.push_back({&o, c.get(), o.activeInHierarchy()});
    });
  }
  auto it = byType_.find(type);
  if (it != byType_.end()) return it->second;
  std::vector<size_t>& found = byType_[std::string(type)];
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].component->type()->isA(type)) found.push_back(i);
  return found;
}

void SceneView::forEachComponentOf(std::string_view type, Reach reach, const ComponentVisit& visit) {
  for (size_t i : entriesOf(type)) {
    const Entry& e = entries_[i];
    if (reach == Reach::Active && !e.active) continue;
    visit(*e.object, *e.component);
  }
}

}  // namespace protocol
