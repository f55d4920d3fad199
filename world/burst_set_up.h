#pragma once
#include <cstddef>
#include <deque>

#include "platform/scene/handle.h"
#include "platform/scene/scene_system.h"

namespace eng {
class Scene;
}

namespace game {

class TreeSC;

// Makes the resource nodes' bursts (a copy of the burst template under each foliage
// piece) one node a frame, in the order the nodes started, instead of every node's 25 in
// the frame the scene starts: the main scene's 26 nodes copied 650 in one frame. A node
// that is hit, or read by tools, before its turn makes its own at once, so nothing ever
// finds a burst missing.
class BurstSetUp : public eng::SceneSystem {
 public:
  // Bursts made per frame across all nodes: one node's, so a node placed alone (a
  // replacement, a test's) has them at the end of its first frame.
  static constexpr int kBurstsPerFrame = 25;

  explicit BurstSetUp(eng::Scene&) {}

  void add(TreeSC& node);
  bool idle() const { return queue_.empty(); }
  size_t waiting() const { return queue_.size(); }

  void endFrame() override;

 private:
  std::deque<eng::Ref<TreeSC>> queue_;
};

}  // namespace game
