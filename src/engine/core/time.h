#pragma once

#include <cstdint>

namespace tw {

// Game clock. Scaled time follows the global time scale; unscaled time does not.
class Time {
 public:
  // Longest real frame time taken into account, so a stall does not teleport animations.
  static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 10.0;

  double DeltaTime() const { return deltaTime; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime; }
  double TimeSinceStart() const { return time; }
  double UnscaledTimeSinceStart() const { return unscaledTime; }
  double TimeScale() const { return timeScale; }
  void SetTimeScale(double scale) { timeScale = scale < 0 ? 0 : scale; }
  int64_t FrameCount() const { return frameCount; }

  // Called once per frame by the frame loop.
  void Advance(double realDelta);

 private:
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double timeScale = 1;
  int64_t frameCount = 0;
};

}  // namespace tw
