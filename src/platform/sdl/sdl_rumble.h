#pragma once

#include "engine/platform/rumble.h"

namespace tw {

// Rumbles the first connected game controller; nothing without one.
Rumble& SdlControllerRumble();

}  // namespace tw
