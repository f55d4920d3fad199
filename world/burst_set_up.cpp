#include "world/burst_set_up.h"

#include "world/tree_sc.h"

namespace game {

void BurstSetUp::add(TreeSC& node) { queue_.emplace_back(&node); }

void BurstSetUp::endFrame() {
  int budget = kBurstsPerFrame;
  while (budget > 0 && !queue_.empty()) {
    TreeSC* node = queue_.front().get();
    if (node) budget -= node->makeBursts(budget);
    // A node gone meanwhile, or done, leaves the queue.
    if (!node || node->burstsMade()) queue_.pop_front();
  }
}

}  // namespace game
