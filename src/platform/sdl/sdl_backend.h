#pragma once

#include "engine/platform/platform_backend.h"

namespace tw {

// The desktop back end: SDL windows, SDL's per-user folder and preferred locales, game
// controller rumble. The program installs it at start.
PlatformBackend& SdlBackend();

}  // namespace tw
