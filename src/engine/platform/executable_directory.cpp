/*
 * Passes the question to the installed back end; without one the path is empty.
 */
#include "engine/platform/executable_directory.h"

#include "engine/platform/platform_backend.h"

namespace tw {

std::filesystem::path ExecutableDirectory() {
  PlatformBackend* backend = PlatformBackend::Installed();
  return backend ? backend->ExecutableDirectory() : std::filesystem::path();
}

}  // namespace tw
