/*
 * Shows a stage button's lock overlay, either set at once by SetLock or opened over time by
 * PlayUnlockAnim, which first resets to the locked look and then runs one sequence. The handle of
 * that sequence is what Stop kills and what a new unlock replaces. SetLock leaves the handle
 * alone, so call Stop before it when an unlock may still be running, or the sequence goes on
 * changing the same images.
 */
#include "select/unlock_animator.h"

#include "common/services/audio/se_manager.h"
#include "common/services/vibration/vibration_controller.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

UnlockAnimator::UnlockAnimator(UiImage* lockedBlockImage, UiImage* lockedIconImage,
                               UiImage* unlockIconImage, UiImage* unlockRippleImage)
    : lockedBlockImage(lockedBlockImage),
      lockedIconImage(lockedIconImage),
      unlockIconImage(unlockIconImage),
      unlockRippleImage(unlockRippleImage) {}

void UnlockAnimator::Stop() {
  sequence.Kill();
}

void UnlockAnimator::SetLock(bool isLocked) {
  Object().SetActive(isLocked);
  if (UiImage* icon = lockedIconImage.Get()) {
    icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
    icon->SetColor(LOCKED_ICON_COLOR);
  }
  if (UiImage* block = lockedBlockImage.Get()) {
    block->Object().SetActive(isLocked);
    block->SetAlpha(isLocked ? 1.0f : 0.0f);
  }
  if (UiImage* open = unlockIconImage.Get()) open->SetAlpha(isLocked ? 0.0f : 1.0f);
  if (UiImage* ring = unlockRippleImage.Get()) {
    ring->GetTransform().SetLocalScale(glm::vec3(1.0f));
    ring->SetAlpha(1.0f);
  }
}

void UnlockAnimator::PlayUnlockAnim(std::function<void()> onComplete, bool withSE) {
  Stop();
  SetLock(true);
  UiImage* icon = lockedIconImage.Get();
  UiImage* block = lockedBlockImage.Get();
  UiImage* open = unlockIconImage.Get();
  UiImage* ring = unlockRippleImage.Get();
  // With an image missing, the overlay keeps its locked look and onComplete is not called.
  if (!icon || !block || !open || !ring) return;
  Sequence s = Sequence::Create();
  s.AppendInterval(UNLOCK_START);
  s.AppendCallback([withSE] {
    if (!withSE) return;
    if (SEManager* se = SEManager::I()) se->Play(SEClipName::UNLOCK, std::nullopt, 128);
  });
  s.Append(UiTweens::Color(*icon, glm::vec4(1.0f), LOCK_SQUEEZE_DURATION).SetEase(Ease::InQuart));
  s.Join(Tweens::Scale(icon->GetTransform(), 0.8f, LOCK_SQUEEZE_DURATION).SetEase(Ease::InQuart));
  // Fills the time up to OPEN_AT: the squeeze ends at 0.6 + 0.39 = 0.99, which leaves 0.1 before
  // 1.09. Changed timings must keep this difference from going negative.
  s.AppendInterval(OPEN_AT - UNLOCK_START - LOCK_SQUEEZE_DURATION);
  s.AppendCallback([open, block, icon, withSE] {
    open->SetAlpha(1.0f);
    block->SetAlpha(0.0f);
    icon->SetAlpha(0.0f);
    icon->GetTransform().SetLocalScale(glm::vec3(1.2f));
    if (withSE) VibrationController::Vibrate(VibrationController::VibStrength::Weak);
  });
  // SetLock has put the ring back to scale 1 and full alpha, so the ripple starts the same way on
  // each run.
  s.Append(Tweens::Scale(ring->GetTransform(), 3.0f, RIPPLE_DURATION));
  s.Join(UiTweens::Fade(*ring, 0.0f, RIPPLE_DURATION));
  // The ripple ends at 1.09 + 0.8 = 1.89, so this waits 0.1. The fade then runs from 1.99 to 2.39,
  // which is UNLOCK_DURATION; change these constants together.
  s.AppendInterval(OPEN_ICON_FADE_AT - OPEN_AT - RIPPLE_DURATION);
  s.Append(UiTweens::Fade(*open, 0.0f, OPEN_ICON_FADE_DURATION));
  s.AppendCallback([this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
    // Switched off after onComplete, so the overlay ends hidden even if the callback turned it on.
    Object().SetActive(false);
  });
  sequence = s.Handle();
  sequence.SetLink(*this);
}

}  // namespace tw
