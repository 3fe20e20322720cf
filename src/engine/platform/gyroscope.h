#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>

namespace tw {

// The device's gyroscope, as an attitude: how far the device has turned since it was
// enabled. Desktops have none; then nothing is enabled and there is no attitude.
class Gyroscope {
 public:
  virtual ~Gyroscope() = default;
  // False when the device has no gyroscope.
  virtual bool Enable() = 0;
  virtual void Disable() = 0;
  // The turn since Enable, in the device's axes; nothing while disabled or without one.
  virtual std::optional<glm::quat> Attitude() = 0;
};

// No gyroscope (headless runs, desktops).
class NullGyroscope : public Gyroscope {
 public:
  bool Enable() override { return false; }
  void Disable() override {}
  std::optional<glm::quat> Attitude() override { return std::nullopt; }
};

// The installed gyroscope, else the back end's, else none.
Gyroscope& PlatformGyroscope();
// Installs `gyroscope` (not owned); null goes back to the build's own.
void SetPlatformGyroscope(Gyroscope* gyroscope);

}  // namespace tw
