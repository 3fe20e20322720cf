#pragma once

#include <cstdint>

namespace tw {

// Moments of a turn at which custom-action blocks are asked to act.
enum class CustomActionTiming : int32_t {
  OnFusionedAfterGravity = 20,
};

}  // namespace tw
