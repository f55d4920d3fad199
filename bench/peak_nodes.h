#pragma once
// Many nodes of the main scene chopped at once, as the peak benchmark and the catch test set
// them up: the scene's own tree and stone templates on a spiral round the worker at one
// node per kAreaPerNode of ground (the density of the 40-node peak's ring), and the magnet
// raised to reach every piece they throw.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_controller.h"
#include "platform/scene/scene.h"
#include "player/player_magnite.h"
#include "world/tree_sc.h"

namespace peak {

constexpr int kValuePerNode = 20 * 1 + 5 * 7;  // 20 pieces of 1 and 5 of 7
constexpr float kAreaPerNode = 28.0f;          // square metres: the ring from 12 m to 22.5 m holds 40
constexpr float kInnerRadius = 12.0f;
constexpr float kScatter = 10.0f;              // how far pieces may land beyond their node

// Even counts: half trees (money), half stones (ore, the diamonds).
inline int expectedMoney(int nodes) { return (nodes + 1) / 2 * kValuePerNode; }
inline int expectedOre(int nodes) { return nodes / 2 * kValuePerNode; }

// Places the nodes; they start with the next frame.
inline std::vector<game::TreeSC*> placeNodes(eng::Scene& scene, int count) {
  eng::GameObject* player = scene.findWithTag("Player");
  const eng::Vec3 centre = player->position();
  std::vector<game::TreeSC*> nodes;
  float farthest = 0;
  for (int i = 0; i < count; ++i) {
    const bool stone = i % 2 == 1;
    eng::GameObject* templ = scene.findByPath(stone ? "WorldTemplates/Stone" : "WorldTemplates/Tree");
    const float angle = float(i) * 2.39996f;  // the golden angle: even cover
    const float radius = std::sqrt(kInnerRadius * kInnerRadius + float(i) * kAreaPerNode / eng::kPi);
    farthest = std::max(farthest, radius);
    eng::GameObject* spot = scene.createObject("PeakSpot");
    spot->setPosition(centre + eng::Vec3(std::sin(angle) * radius, -centre.y, std::cos(angle) * radius));
    nodes.push_back(scene.clone(*templ, spot)->getComponent<game::TreeSC>());
  }
  if (eng::GameObject* magnet = scene.findByPath("Player/Magnet"))
    if (auto* pm = magnet->getComponent<game::PlayerMagnite>())
      pm->Magnet_Level_Void(std::max(0.0f, farthest + kScatter - game::PlayerMagnite::kBaseRadius));
  return nodes;
}

// The gold tools' whole-node hit on every node.
inline void chopAll(const std::vector<game::TreeSC*>& nodes) {
  for (auto* node : nodes) node->RubkaVoid(1, 1000, 1, 1000);
}

}  // namespace peak
