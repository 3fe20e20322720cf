#pragma once

#include <cstdint>
#include <limits>

namespace tw {

// Path counts grow exponentially with the length; they stop at the largest value.
inline uint64_t AddSaturating(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                      : a + b;
}

}  // namespace tw
