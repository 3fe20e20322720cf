#pragma once

#include "engine/scene/component.h"

namespace tw {

// Pauses the music while the window is minimised or has lost the focus, and lets it go on
// when the player comes back. Music that was already paused stays as it was. Sits beside
// the BGMManager on the persistent object.
class BGMFocusPauser : public Component {
 protected:
  void Update() override;

 private:
  bool pausedHere = false;
};

}  // namespace tw
