#pragma once

#include "engine/core/block_pool.h"
#include "engine/routine/routine.h"

namespace tw {
class Component;
}

namespace tw::EnumeratorExtensions {

// A routine that, at its first step, starts every routine on `owner` in order (each runs to
// its first wait before the next starts), then waits until all have finished. It lasts as
// long as the longest; with none it ends at its first step. The started routines stop with
// `owner`, and then count as finished.
Routine WaitAll(PoolVector<Routine> enumerators, Component& owner);

}  // namespace tw::EnumeratorExtensions
