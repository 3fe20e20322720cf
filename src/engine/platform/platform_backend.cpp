/*
 * Holds the installed back end as a plain pointer, which the installer must keep alive, and makes
 * windows through it. Installing null clears it, after which CreateWindowPlatform logs an error
 * and returns null.
 */
#include "engine/platform/platform_backend.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace tw {

namespace {
PlatformBackend*& Current() {
  static PlatformBackend* backend = nullptr;
  return backend;
}
}  // namespace

PlatformBackend* PlatformBackend::Installed() {
  return Current();
}

void PlatformBackend::Install(PlatformBackend* backend) {
  Current() = backend;
}

std::unique_ptr<Platform> CreateWindowPlatform() {
  if (PlatformBackend* backend = PlatformBackend::Installed())
    return backend->CreateWindowPlatform();
  Log::Error("no window: this program has no platform back end");
  return nullptr;
}

}  // namespace tw
