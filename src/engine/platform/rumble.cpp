/*
 * Looks the device up on each call, so installing another rumble takes effect at once, but a
 * reference fetched earlier still names the old one.
 */
#include "engine/platform/rumble.h"

#include "engine/platform/platform_backend.h"

namespace tw {

namespace {
Rumble*& Installed() {
  static Rumble* rumble = nullptr;
  return rumble;
}
}  // namespace

Rumble& PlatformRumble() {
  if (Rumble* r = Installed()) return *r;
  if (PlatformBackend* backend = PlatformBackend::Installed()) return backend->DeviceRumble();
  static NullRumble none;
  return none;
}

void SetPlatformRumble(Rumble* rumble) {
  Installed() = rumble;
}

}  // namespace tw
