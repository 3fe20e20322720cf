#pragma once

#include "common/services/audio/se_clip_name.h"
#include "engine/scene/component.h"

namespace tw {

// Gives the button of its object a click sound. Forced: on every press, past the guard.
class ButtonSound : public Component {
 public:
  explicit ButtonSound(SEClipName clipName = SEClipName::BUTTON_POSITIVE, bool isForce = false)
      : clipName(clipName), isForce(isForce) {}

  SEClipName ClipName() const { return clipName; }

 protected:
  void Awake() override;

 private:
  SEClipName clipName;
  bool isForce;
};

}  // namespace tw
