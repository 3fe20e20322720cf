/*
 * Checks the memory pool and the in-place callable: that a freed block returns only to requests of
 * its size class, that large ones leave the pool untouched, and that pooled objects and stored
 * callables are destroyed once.
 */
#include "engine/core/block_pool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/inplace_action.h"

namespace tw {
namespace {

TEST(BlockPoolTest, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
  void* a = BlockPool::Allocate(40);
  BlockPool::Free(a, 40);
  // 33..48 bytes share a class; 64 does not.
  void* other = BlockPool::Allocate(64);
  EXPECT_NE(other, a);
  void* same = BlockPool::Allocate(48);
  EXPECT_EQ(same, a);
  BlockPool::Free(same, 48);
  BlockPool::Free(other, 64);
}

TEST(BlockPoolTest, LargeRequestsBypassThePool) {
  const size_t before = BlockPool::FreeBlocks();
  void* big = BlockPool::Allocate(1 << 16);
  BlockPool::Free(big, 1 << 16);
  // 65536 bytes are above the pooled sizes, so the freed block does not join the free ones and
  // their count stays the same.
  EXPECT_EQ(BlockPool::FreeBlocks(), before);
}

TEST(BlockPoolTest, PooledSharedStatesAndVectorsBehaveAsTheHeapOnes) {
  std::weak_ptr<std::string> weak;
  {
    auto s = MakePooled<std::string>("a text long enough to live outside the string");
    weak = s;
    EXPECT_EQ(*s, "a text long enough to live outside the string");
  }
  EXPECT_TRUE(weak.expired());
  PoolVector<int> v;
  for (int i = 0; i < 100; ++i) v.push_back(i);
  EXPECT_EQ(v[99], 99);
  PoolVector<int> moved = std::move(v);
  EXPECT_EQ(moved.size(), 100u);
}

// Counts its live copies, so a leak or a double destruction shows.
struct Tracked {
  explicit Tracked(int& live) : live(&live) { ++live; }
  // The source still counts until its own destructor runs, so a move raises the count by one for a
  // moment.
  Tracked(Tracked&& other) noexcept : live(other.live) { ++*live; }
  Tracked(const Tracked&) = delete;
  ~Tracked() { --*live; }
  int* live;
};

TEST(InplaceActionTest, RunsMovesAndDestroysItsCallableExactlyOnce) {
  int live = 0;
  int calls = 0;
  {
    InplaceAction<64> a = [t = Tracked(live), &calls] { ++calls; };
    EXPECT_EQ(live, 1);
    InplaceAction<64> b = std::move(a);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    b();
    EXPECT_EQ(calls, 1);
    // Still 1 after the move, so the callable left behind in a was destroyed, not just abandoned.
    EXPECT_EQ(live, 1);
    b = [&calls] { calls += 10; };
    EXPECT_EQ(live, 0);
    b();
    EXPECT_EQ(calls, 11);
    b = nullptr;
    EXPECT_FALSE(b);
  }
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace tw
