/*
 * Sets the bridge up once, on the first request; after a failure, requests do nothing.
 */
#include "common/services/vibration/android_vibration_bridge.h"

namespace tw {

void AndroidRumble::Vibrate(int milliseconds) {
  if (!setUp) {
    setUp = true;
    available = bridge.Setup();
  }
  if (available && milliseconds > 0) bridge.Vibrate(milliseconds);
}

}  // namespace tw
