#pragma once

#include <cstdio>

namespace tw::bench {

// Heap allocations made by the whole program so far (every operator new is counted).
long long AllocationCount();

// Where the allocations come from: while recording, each operator new's call stack is
// counted (up to a fixed number of distinct stacks; the rest are only counted as lost).
// The benchmarks record their measured phases when TW_BENCH_ALLOC_SITES=N is set and print
// the N most frequent stacks at the end (link with ENABLE_EXPORTS for function names).
bool AllocationSitesWanted();
void RecordAllocationSites(bool on);
// Stops recording, prints the stacks and forgets them.
void PrintAllocationSites(std::FILE* out);

}  // namespace tw::bench
