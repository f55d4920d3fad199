#pragma once
#include <optional>
#include <string>

namespace eng {
class Scene;
}

namespace protocol {

class SceneView;

// Sections of `state` for the build sites and tiles, in registry order, the opened-tile
// count, and what the payment tokens in the air took from each wallet.
std::optional<std::string> sitesSection(eng::Scene& scene);
std::optional<std::string> tilesSection(eng::Scene& scene);
std::optional<std::string> tilesOpenSection(eng::Scene& scene);
std::optional<std::string> inflightSection(SceneView& view);

}  // namespace protocol
