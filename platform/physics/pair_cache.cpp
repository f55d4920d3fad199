/*
 * Keeps a list of partners for each proxy id beside Bullet's pair array, so that one proxy's pairs
 * are found without a full scan. Adding and removing compare the pair count around the base call,
 * and a change updates the lists of both proxies. The two operations on a whole proxy read those
 * lists through pairsOf().
 */
#include "platform/physics/pair_cache.h"

#include <algorithm>

namespace eng {

btBroadphasePair* PartneredPairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  const int before = GetCount();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  // A pair already present, or one the filter refuses, leaves the count alone; linking it anyway
  // would list the partner twice.
  if (GetCount() != before) link(a, b);
  return pair;
}

void* PartneredPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                                btDispatcher* dispatcher) {
  const int before = GetCount();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (GetCount() != before) unlink(a, b);
  return info;
}

void PartneredPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  pairsOf(proxy, scratch_);
  // Cleaning frees a pair's contact state but leaves the pair in the array, so one collection of
  // pointers lasts the whole loop.
  for (btBroadphasePair* pair : scratch_) cleanOverlappingPair(*pair, dispatcher);
}

void PartneredPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Bullet's scan removes the lowest matching pair first and moves the last pair into its
  // place; removing the lowest one each time leaves the array as that scan would.
  for (;;) {
    // Looked up again each round, since pointers gathered before a removal may then name another
    // pair.
    pairsOf(proxy, scratch_);
    if (scratch_.empty()) return;
    btBroadphasePair* lowest = scratch_.front();
    removeOverlappingPair(lowest->m_pProxy0, lowest->m_pProxy1, dispatcher);
  }
}

void PartneredPairCache::pairsOf(btBroadphaseProxy* proxy, std::vector<btBroadphasePair*>& out) {
  out.clear();
  auto it = partners_.find(proxy->m_uniqueId);
  if (it == partners_.end()) return;
  for (btBroadphaseProxy* other : it->second)
    if (btBroadphasePair* pair = findPair(proxy, other)) out.push_back(pair);
  std::sort(out.begin(), out.end());  // one array: address order is array order
}

void PartneredPairCache::link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  partners_[a->m_uniqueId].push_back(b);
  partners_[b->m_uniqueId].push_back(a);
}

void PartneredPairCache::unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  auto drop = [this](btBroadphaseProxy* from, btBroadphaseProxy* gone) {
    auto it = partners_.find(from->m_uniqueId);
    if (it == partners_.end()) return;
    auto& list = it->second;
    // Relies on link() having listed the partner: erase() may not be given end().
    list.erase(std::find(list.begin(), list.end(), gone));
    if (list.empty()) partners_.erase(it);
  };
  drop(a, b);
  drop(b, a);
}

}  // namespace eng
