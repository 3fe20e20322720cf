/*
 * Holds one process-wide switch, off until SetDevelopmentMode turns it on.
 */
#include "engine/platform/development_mode.h"

namespace tw {

namespace {
bool& Flag() {
  static bool enabled = false;
  return enabled;
}
}  // namespace

bool IsDevelopmentMode() {
  return Flag();
}
void SetDevelopmentMode(bool enabled) {
  Flag() = enabled;
}

}  // namespace tw
