#pragma once

namespace tw {

// Development mode (the --dev option): solution playback, stage stepping, debug panel.
bool IsDevelopmentMode();
void SetDevelopmentMode(bool enabled);

}  // namespace tw
