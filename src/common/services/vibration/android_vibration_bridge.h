#pragma once

#include <cstdint>

#include "engine/platform/rumble.h"

namespace tw {

// What the Android port provides: the vibrator service reached through the engine's Java
// bridge (the player class, its "currentActivity", getSystemService("vibrator")) and the
// plugin call that vibrates for a number of milliseconds.
class AndroidVibrationBridge {
 public:
  virtual ~AndroidVibrationBridge() = default;
  // Takes the bridge objects; false when the service is not there.
  virtual bool Setup() = 0;
  virtual void Vibrate(int32_t milliseconds) = 0;
};

// The platform rumble on Android: sets the bridge up at first use, then hands each duration
// to the plugin. Install it with SetPlatformRumble.
class AndroidRumble : public Rumble {
 public:
  explicit AndroidRumble(AndroidVibrationBridge& bridge) : bridge(bridge) {}
  void Vibrate(int milliseconds) override;

 private:
  AndroidVibrationBridge& bridge;
  bool setUp = false;
  bool available = false;
};

}  // namespace tw
