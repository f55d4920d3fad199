#pragma once
#include <optional>
#include <string>

namespace eng {
class Scene;
}

namespace protocol {

// The `state` sections of the exchangers, the producers and the upgrade rows.

// [{"path", "name", "value", "stock", "speed"}]: every producer, shown or not, in scene order.
std::optional<std::string> producersSection(eng::Scene& scene);
// [{"index", "name", "level", "cost", "value", "interactable"}]: the hub's rows, in order.
std::optional<std::string> upgradesSection(eng::Scene& scene);
// {"kind": 1 or 2, "koef", "tickDelay", "coinDelay", "counterSpeed"} while an exchange
// runs, else null.
std::optional<std::string> exchangeSection(eng::Scene& scene);

}  // namespace protocol
