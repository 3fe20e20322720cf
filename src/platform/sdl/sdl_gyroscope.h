#pragma once

#include "engine/platform/gyroscope.h"

namespace tw {

// The first gyroscope of SDL's sensor API; none on most desktops.
Gyroscope& SdlSensorGyroscope();

}  // namespace tw
