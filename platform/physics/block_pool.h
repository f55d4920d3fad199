#pragma once
// Objects of one type kept in a few large blocks and handed out in order, so that what is
// made one after another (a node's pieces and their Bullet bodies) lies one after another in
// memory. The physics world walks thousands of bodies several times a step; spread over the
// heap among everything else made with them, each one was a cache miss.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

template <class T, size_t kPerBlock = 128>
class BlockPool {
 public:
  // Gives the slot back to its pool; the pool must outlive every object it made.
  struct Delete {
    BlockPool* pool = nullptr;
    void operator()(T* p) const { pool->destroy(p); }
  };
  using Ptr = std::unique_ptr<T, Delete>;

  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  template <class... Args>
  Ptr make(Args&&... args) {
    void* slot = take();
    try {
      return Ptr(new (slot) T(std::forward<Args>(args)...), Delete{this});
    } catch (...) {
      free_.push_back(static_cast<Slot*>(slot));
      throw;
    }
  }

  // Objects made and not yet given back.
  size_t live() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kPerBlock + used_ - free_.size(); }

 private:
  struct alignas(T) Slot {
    std::byte bytes[sizeof(T)];
  };

  void* take() {
    // The latest freed slot first: it is likely still in the cache.
    if (!free_.empty()) {
      Slot* s = free_.back();
      free_.pop_back();
      return s;
    }
    if (blocks_.empty() || used_ == kPerBlock) {
      blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[kPerBlock]));
      used_ = 0;
    }
    return &blocks_.back()[used_++];
  }
  void destroy(T* p) {
    p->~T();
    free_.push_back(reinterpret_cast<Slot*>(p));
  }

  std::vector<std::unique_ptr<Slot[]>> blocks_;
  size_t used_ = 0;  // slots handed out of the last block
  std::vector<Slot*> free_;
};

}  // namespace eng
