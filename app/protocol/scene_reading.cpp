/*
 * Reads components out of the scene by registered type name. SceneView walks the scene once, on
 * the first request, into a flat list of entries that refer to their types by index; each type
 * name asked for then gets a cached list of matching entries. The entries hold plain pointers, so
 * a view must not outlive the objects it saw.
 */
#include "app/protocol/scene_reading.h"

#include <unordered_map>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"

namespace protocol {

// Looks only at the object findWithTag() returns; null when there is none or it lacks the
// component.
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

void SceneView::walk() {
  walked_ = true;
  entries_.reserve(scene_.objectCount() * 2);
  std::unordered_map<const eng::TypeInfo*, size_t> typeIndex;
  scene_.forEachObject([&](eng::GameObject& o) {
    if (o.pendingDestroy()) return;
    const bool active = o.activeInHierarchy();
    for (auto& c : o.components()) {
      const eng::TypeInfo* t = c->type();
      if (!t) continue;
      // try_emplace keeps the index a type already has: components of types A, B, A get 0, 1, 0.
      auto [at, added] = typeIndex.try_emplace(t, types_.size());
      if (added) types_.push_back(t);
      entries_.push_back({&o, c.get(), at->second, active});
    }
  });
}

const std::vector<size_t>& SceneView::entriesOf(std::string_view type) {
  if (!walked_) walk();
  auto it = byType_.find(type);
  // The reference stays valid when other types are added, since a std::map does not move its
  // values; a visit may therefore ask for another type.
  if (it != byType_.end()) return it->second;
  // Each type met is asked once, not each component.
  std::vector<bool> matches(types_.size());
  for (size_t i = 0; i < types_.size(); ++i) matches[i] = types_[i]->isA(type);
  std::vector<size_t>& found = byType_[std::string(type)];
  for (size_t i = 0; i < entries_.size(); ++i)
    if (matches[entries_[i].type]) found.push_back(i);
  return found;
}

void SceneView::forEachComponentOf(std::string_view type, Reach reach, const ComponentVisit& visit) {
  for (size_t i : entriesOf(type)) {
    const Entry& e = entries_[i];
    // Filtered here and not in walk(), so one cached list serves both reaches.
    if (reach == Reach::Active && !e.active) continue;
    visit(*e.object, *e.component);
  }
}

}  // namespace protocol
