#pragma once
// Bullet's hashed pair cache, plus each proxy's partners: taking one object out of the world
// (or dropping its contact state) looks at its own pairs, not at every pair in the world.
// Pairs are still visited in the order Bullet's own scan would visit them, so the world
// steps bit for bit as with the stock cache.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <unordered_map>
#include <vector>

namespace eng {

class PartneredPairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  // The pairs of one proxy, lowest place in the pair array first.
  void pairsOf(btBroadphaseProxy* proxy, std::vector<btBroadphasePair*>& out);
  void link(btBroadphaseProxy* a, btBroadphaseProxy* b);
  void unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);

  std::unordered_map<int, std::vector<btBroadphaseProxy*>> partners_;  // by proxy id
  std::vector<btBroadphasePair*> scratch_;
};

}  // namespace eng
