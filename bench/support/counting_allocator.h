#pragma once

namespace tw::bench {

// Heap allocations made by the whole program so far (every operator new is counted).
long long AllocationCount();

}  // namespace tw::bench
