#pragma once
// The solids near a character mover. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

// What a mover's sweeps may meet, gathered from the broadphase once for a box a couple of
// metres larger than the capsule and kept while its moves stay inside that box and nothing
// solid came, went or moved there. A sweep then looks at a handful of objects instead of
// walking the whole broadphase tree, which holds every piece on the ground as well.
class MoverNeighbourhood {
 public:
  struct Candidate {
    uint64_t serial;  // the order sweeps look at them in: creation order, the same every run
    btCollisionObject* object;
  };

  // Room the box keeps beyond a move's reach when it is gathered, world units: a worker
  // crossing it in small steps regathers once every few metres.
  static constexpr float kRoom = 2.0f;

  // Whether the list holds every solid that a sweep inside [lo, hi] may meet.
  bool covers(const btVector3& lo, const btVector3& hi) const;
  // Lists the objects whose bounds meet [lo, hi] grown by kRoom and that `keep` accepts.
  template <class Keep>
  void gather(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi, Keep keep);
  // A solid it may meet came, went, moved or changed with these bounds: stale if they meet the box.
  void noteChange(const btVector3& lo, const btVector3& hi);
  void forget() { valid_ = false; }

  const std::vector<Candidate>& candidates() const { return candidates_; }

 private:
  bool meets(const btVector3& lo, const btVector3& hi) const;

  bool valid_ = false;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  std::vector<Candidate> candidates_;
};

// The bounds the broadphase keeps for an object in the world (with Bullet's contact margin).
inline void broadphaseBounds(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  lo = p->m_aabbMin;
  hi = p->m_aabbMax;
}

template <class Keep>
void MoverNeighbourhood::gather(btBroadphaseInterface& broadphase, const btVector3& lo, const btVector3& hi,
                                Keep keep) {
  struct Collect : btBroadphaseAabbCallback {
    Collect(MoverNeighbourhood& n, Keep& k) : self(n), keep(k) {}
    bool process(const btBroadphaseProxy* proxy) override {
      // The tree's boxes are grown beyond the objects' own: only what meets the box itself
      // is listed, so that whatever is listed reports its changes here (noteChange).
      if (!self.meets(proxy->m_aabbMin, proxy->m_aabbMax)) return true;
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      uint64_t serial = 0;
      if (keep(*o, serial)) self.candidates_.push_back({serial, o});
      return true;
    }
    MoverNeighbourhood& self;
    Keep& keep;
  };
  const btVector3 room(kRoom, kRoom, kRoom);
  lo_ = lo - room;
  hi_ = hi + room;
  candidates_.clear();
  Collect collect(*this, keep);
  broadphase.aabbTest(lo_, hi_, collect);
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.serial < b.serial; });
  valid_ = true;
}

}  // namespace eng
