#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class UiImage;

// The lock overlay of a stage button: a block covering the button with a padlock, which
// opens with a ring when the stage has just been unlocked.
class UnlockAnimator : public Component {
 public:
  static constexpr double UNLOCK_START = 0.6;
  static constexpr double LOCK_SQUEEZE_DURATION = 0.39;
  static constexpr double OPEN_AT = 1.09;
  static constexpr double RIPPLE_DURATION = 0.8;
  static constexpr double OPEN_ICON_FADE_AT = 1.99;
  static constexpr double OPEN_ICON_FADE_DURATION = 0.4;
  // When the stage becomes pressable.
  static constexpr double UNLOCK_DURATION = 2.39;
  static constexpr glm::vec4 LOCKED_ICON_COLOR{0.9f, 0.9f, 0.9f, 1.0f};

  UnlockAnimator(UiImage* lockedBlockImage, UiImage* lockedIconImage, UiImage* unlockIconImage,
                 UiImage* unlockRippleImage);

  void SetLock(bool isLocked);
  // From the locked look; `withSE` plays the unlock sound and a weak vibration.
  void PlayUnlockAnim(std::function<void()> onComplete, bool withSE);
  // Drops a running unlock where it is (a recycled button).
  void Stop();
  bool IsPlaying() const { return sequence.IsActive(); }

 private:
  Ref<UiImage> lockedBlockImage;
  Ref<UiImage> lockedIconImage;
  Ref<UiImage> unlockIconImage;
  Ref<UiImage> unlockRippleImage;
  TweenHandle sequence;
};

}  // namespace tw
