#pragma once
#include <optional>
#include <string>

namespace eng {
class Scene;
}

namespace protocol {

class SceneView;

// The `state` sections of the exchangers, the producers and the upgrade rows.

// [{"path", "name", "value", "stock", "speed"}]: every producer, shown or not, in scene order.
std::optional<std::string> producersSection(SceneView& view);
// [{"index", "name", "level", "cost", "value", "interactable", "currency", "button"}]: the
// hub's rows, in order; "currency" is "Bitcoin" or "Efir", "button" the buy button's path.
std::optional<std::string> upgradesSection(eng::Scene& scene);
// [{"path", "kind": "bitcoin" or "efir", "koef", "working"}]: every exchanger placed in the
// active world, "working" once its building stands.
std::optional<std::string> exchangersSection(SceneView& view);
// {"path", "ready", "menu", "open"}: the house's trigger (the first placed), "ready" once the
// house stands and stepping in opens its menu, "menu" that menu's path and "open" whether it shows.
std::optional<std::string> houseSection(SceneView& view);
// {"kind": 1 or 2, "koef", "tickDelay", "coinDelay", "counterSpeed"} while an exchange
// runs, else null.
std::optional<std::string> exchangeSection(SceneView& view);

}  // namespace protocol
