/*
 * Recycles small memory blocks through one linked free list per 16-byte size class. Free pushes a
 * block onto the front of its list and Allocate pops from there, so the block freed last is reused
 * first. The size given to each call picks the list; the block itself does not record it.
 */
#include "engine/core/block_pool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TW_POISON(p, n) ((void)(p), (void)(n))
#define TW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace tw {

namespace {

constexpr std::size_t GRAIN = 16;
constexpr std::size_t LARGEST = 2048;
constexpr std::size_t CLASSES = LARGEST / GRAIN;

struct FreeBlock {
  FreeBlock* next;
};

// Never destroyed: blocks may come back during static destruction.
std::array<FreeBlock*, CLASSES>& Lists() {
  static auto* lists = new std::array<FreeBlock*, CLASSES>{};
  return *lists;
}

std::size_t ClassOf(std::size_t size) {
  // Sizes 1 to 16 give class 0, 17 gives 1 and 2048 gives 127. Zero is handled apart because size
  // - 1 would wrap around.
  return size == 0 ? 0 : (size - 1) / GRAIN;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  if (size > LARGEST) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  const std::size_t rounded = (c + 1) * GRAIN;
  FreeBlock*& head = Lists()[c];
  if (!head) return ::operator new(rounded);
  FreeBlock* block = head;
  head = block->next;
  TW_UNPOISON(block, rounded);
  return block;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > LARGEST) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  auto* b = static_cast<FreeBlock*>(block);
  // The link overwrites the block's first bytes, which stay unpoisoned because Allocate and
  // FreeBlocks read them.
  b->next = Lists()[c];
  Lists()[c] = b;
  // A use after free shows up under AddressSanitizer even though the block stays ours.
  TW_POISON(reinterpret_cast<char*>(b) + sizeof(FreeBlock), (c + 1) * GRAIN - sizeof(FreeBlock));
}

std::size_t BlockPool::FreeBlocks() {
  std::size_t n = 0;
  for (const FreeBlock* head : Lists()) {
    for (const FreeBlock* b = head; b; b = b->next) ++n;
  }
  return n;
}

}  // namespace tw
