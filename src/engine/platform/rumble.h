#pragma once

namespace tw {

// Short haptic pulses: the phone's vibrator, or on desktop the first connected game
// controller. Without a device a request does nothing.
class Rumble {
 public:
  virtual ~Rumble() = default;
  virtual void Vibrate(int milliseconds) = 0;
};

// Never vibrates (headless runs).
class NullRumble : public Rumble {
 public:
  void Vibrate(int) override {}
};

// The installed rumble, else the platform back end's own, else none.
Rumble& PlatformRumble();
// Installs `rumble` (not owned); null goes back to the build's own.
void SetPlatformRumble(Rumble* rumble);

}  // namespace tw
