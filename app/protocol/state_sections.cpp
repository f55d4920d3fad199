/*
 * Builds the `state` reply by running named section functions in turn over one SceneView. Both
 * add() forms feed a single list. snapshot() makes a new view each time, so no scene reading is
 * carried from one reply to the next.
 */
#include "app/protocol/state_sections.h"

#include "app/protocol/json_writer.h"

namespace protocol {

void StateSections::add(std::string name, StateSection section) {
  for (auto& e : sections_)
    if (e.name == name) {
      e.section = std::move(section);
      return;
    }
  sections_.push_back({std::move(name), std::move(section)});
}

void StateSections::add(std::string name, SceneSection section) {
  // Naming StateSection selects the other add(), which handles a repeated name.
  add(std::move(name), StateSection([section = std::move(section)](SceneView& view) { return section(view.scene()); }));
}

std::string StateSections::snapshot(eng::Scene& scene) const {
  SceneView view(scene);
  JsonWriter w;
  w.beginObject();
  for (const auto& e : sections_)
    if (auto json = e.section(view)) w.key(e.name).raw(*json);
  w.endObject();
  return w.take();
}

std::vector<std::string> StateSections::names() const {
  std::vector<std::string> out;
  for (const auto& e : sections_) out.push_back(e.name);
  return out;
}

}  // namespace protocol
