/*
 * Keeps an on/off value and shows it with a tween sequence. Enabling loads the stored value and
 * shows it without animation, while a click or submit flips it and goes through UpdateDisplay,
 * which animates, stores and notifies. Both paths replace the sequence that was running.
 */
#include "common/kit/widgets/toggle_controller.h"

#include "common/services/prefs_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

ToggleController::ToggleController(Parts parts)
    : key(std::move(parts.key)),
      onObj(parts.onObj),
      offObj(parts.offObj),
      fillImage(parts.fillImage),
      handle(parts.handle) {}

void ToggleController::OnEnable() {
  isOn = PrefsManager::GetBool(key, true);
  UpdateDisplayImmediate();
}

void ToggleController::OnPointerClick(const PointerEventData&) {
  isOn = !isOn;
  UpdateDisplay();
}

bool ToggleController::CanFocus() const {
  // Inactive, blocked by a canvas group or fully transparent toggles take no focus, and OnSubmit
  // applies the same test before it switches.
  return IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object()) &&
         CanvasGroup::AllowsRaycasts(Object()) && CanvasGroup::AlphaOf(Object()) > 0.0f;
}

void ToggleController::OnSubmit() {
  if (!CanFocus()) return;
  isOn = !isOn;
  UpdateDisplay();
}

void ToggleController::UpdateDisplay() {
  // Killed, not completed, so a switch in the middle of a slide does not first jump the knob to
  // the old target.
  sequence.Kill();
  sequence = CreateToggleSequence(isOn);
  PrefsManager::SetBool(key, isOn);
  if (OnChangeAction) OnChangeAction(isOn);
}

void ToggleController::UpdateDisplayImmediate() {
  sequence.Kill();
  sequence = CreateToggleSequence(isOn);
  // Completion runs the last callback too, which leaves only the object of the current state
  // active.
  sequence.Complete();
}

void ToggleController::ShowOnly(bool on, bool both) {
  if (SceneObject* o = onObj.Get()) o->SetActive(both || on);
  if (SceneObject* o = offObj.Get()) o->SetActive(both || !on);
}

TweenHandle ToggleController::CreateToggleSequence(bool toOn) {
  Sequence s = Sequence::Create();
  s.AppendCallback([this, toOn] { ShowOnly(toOn, true); });
  if (RectTransform* knob = handle.Get()) {
    s.Append(UiTweens::AnchorPosX(*knob, toOn ? HANDLE_ON_X : HANDLE_OFF_X, DURATION));
  }
  if (UiImage* fill = fillImage.Get()) {
    // Joined, so the track fills while the knob slides; both state objects stay visible until the
    // final callback.
    s.Join(UiTweens::FillAmount(*fill, toOn ? FILL_ON : FILL_OFF, DURATION));
  }
  s.AppendCallback([this, toOn] { ShowOnly(toOn, false); });
  // Ends with the toggle: its callbacks reach this component.
  return s.Handle().SetLink(*this);
}

}  // namespace tw
