/*
 * Turns a frame's real duration into a clamped step and a scaled one, accumulating both.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace tw {

void Time::Advance(double realDelta) {
  unscaledDeltaTime = std::clamp(realDelta, 0.0, MAXIMUM_DELTA_TIME);
  deltaTime = unscaledDeltaTime * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  ++frameCount;
}

}  // namespace tw
