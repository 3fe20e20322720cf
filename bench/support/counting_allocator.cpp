// Replaces the global operator new so benchmarks can report heap allocations.
#include "counting_allocator.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Constant-initialised, so it can already count allocations made by static constructors before
// main.
std::atomic<long long> allocations{0};

constexpr int SITE_DEPTH = 14;
constexpr size_t SITE_SLOTS = 4096;

struct Site {
  void* frames[SITE_DEPTH];
  int depth = 0;
  long long count = 0;
};

// Fixed storage: recording must not allocate.
std::array<Site, SITE_SLOTS> sites;
std::atomic<bool> recording{false};
long long lostSites = 0;
// Set while a stack is being recorded, so an allocation made by the recording itself on this
// thread is counted but not recorded, which would recurse.
thread_local bool inRecorder = false;

void RecordSite() {
  inRecorder = true;
  // Two slots more than a site keeps: of 16 captured frames the first two are dropped, leaving up
  // to SITE_DEPTH.
  void* frames[SITE_DEPTH + 2];
  const int got = backtrace(frames, SITE_DEPTH + 2);
  // The first two are this function and operator new.
  const int skip = std::min(got, 2);
  const int depth = got - skip;
  size_t hash = 1469598103934665603ull;
  for (int i = skip; i < got; ++i) {
    hash = (hash ^ reinterpret_cast<size_t>(frames[i])) * 1099511628211ull;
  }
  // The hash only picks the slot where the search starts; depth and frames are compared in full,
  // so colliding stacks get slots of their own. A zero count marks a free slot and ends the
  // search. When all slots hold other stacks, the allocation is added to lostSites.
  for (size_t probe = 0; probe < SITE_SLOTS; ++probe) {
    Site& s = sites[(hash + probe) % SITE_SLOTS];
    if (s.count == 0) {
      std::memcpy(s.frames, frames + skip, sizeof(void*) * static_cast<size_t>(depth));
      s.depth = depth;
    } else if (s.depth != depth ||
               std::memcmp(s.frames, frames + skip, sizeof(void*) * static_cast<size_t>(depth))) {
      continue;
    }
    ++s.count;
    inRecorder = false;
    return;
  }
  ++lostSites;
  inRecorder = false;
}

void Count() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (recording.load(std::memory_order_relaxed) && !inRecorder) RecordSite();
}

}  // namespace

namespace tw::bench {

long long AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

bool AllocationSitesWanted() {
  const char* value = std::getenv("TW_BENCH_ALLOC_SITES");
  return value && std::atoi(value) > 0;
}

void RecordAllocationSites(bool on) {
  if (on) {
    // The first backtrace loads the unwinder, which allocates: before recording starts.
    void* warm[2];
    backtrace(warm, 2);
  }
  recording.store(on, std::memory_order_relaxed);
}

void PrintAllocationSites(std::FILE* out) {
  recording.store(false);
  const char* value = std::getenv("TW_BENCH_ALLOC_SITES");
  // Ten stacks when the variable is unset; a value of zero, below zero or not a number gives one.
  const int top = value ? std::max(1, std::atoi(value)) : 10;
  std::array<const Site*, SITE_SLOTS> order{};
  size_t used = 0;
  long long total = 0;
  for (const Site& s : sites) {
    if (s.count == 0) continue;
    order[used++] = &s;
    total += s.count;
  }
  // Only the first `used` entries are sorted, since the rest are null and the comparison
  // dereferences both sides.
  std::sort(order.begin(), order.begin() + static_cast<long>(used),
            [](const Site* a, const Site* b) { return a->count > b->count; });
  std::fprintf(out, "allocation sites recorded: %lld allocations, %zu stacks (%lld not kept)\n",
               total, used, lostSites);
  for (size_t i = 0; i < used && i < static_cast<size_t>(top); ++i) {
    std::fprintf(out, "-- %lld allocations from:\n", order[i]->count);
    // backtrace_symbols_fd writes straight to the descriptor, so buffered text must go out first
    // or the heading would land after its stack.
    std::fflush(out);
    backtrace_symbols_fd(order[i]->frames, order[i]->depth, fileno(out));
  }
  for (Site& s : sites) s = Site{};
  lostSites = 0;
}

}  // namespace tw::bench

// These deletes free what the news below got from malloc; GCC cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  Count();
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwards to the single-object form, which does the counting, so an array counts once.
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
