/*
 * Chooses the gyroscope afresh at each call, so an installed one counts from the next call on; a
 * reference fetched earlier still names the former one.
 */
#include "engine/platform/gyroscope.h"

#include "engine/platform/platform_backend.h"

namespace tw {

namespace {
Gyroscope*& Installed() {
  static Gyroscope* gyroscope = nullptr;
  return gyroscope;
}
}  // namespace

Gyroscope& PlatformGyroscope() {
  if (Gyroscope* g = Installed()) return *g;
  if (PlatformBackend* backend = PlatformBackend::Installed()) return backend->DeviceGyroscope();
  static NullGyroscope none;
  return none;
}

void SetPlatformGyroscope(Gyroscope* gyroscope) {
  Installed() = gyroscope;
}

}  // namespace tw
