#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tw {

// Memory for the small objects that come and go every turn (routine frames, routine and
// tween states): a freed block waits in a list for the next request of its size class, so
// once a game has played a turn of each kind the same blocks serve every later one and a
// frame allocates nothing. Blocks are never handed back to the heap. Large requests go
// straight to the heap. The game runs its scene on one thread, and so does the pool.
class BlockPool {
 public:
  BlockPool() = delete;

  static void* Allocate(std::size_t size);
  // `size` is the size it was allocated with.
  static void Free(void* block, std::size_t size) noexcept;
  // Blocks waiting for reuse, over every size class (for checks).
  static std::size_t FreeBlocks();
};

// std::allocate_shared over the pool, so a shared state and its control block share one
// pooled block.
template <class T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A vector whose buffer comes from the pool, for short lists made in every turn.
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

// std::make_shared over the pool.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace tw
