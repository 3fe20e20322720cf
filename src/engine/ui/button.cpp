/*
 * Turns pointer and keyboard input into button events and a tint. The ids in pressedBy tie the
 * handlers together: a down that is accepted adds its pointer, and only a pointer found there can
 * send an up. OnSubmit plays a key press through the same handlers, and OnDisable releases
 * whatever is still held.
 */
#include "engine/ui/button.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace tw {

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(Object());
}

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = target.Get()) return g;
  return Object().GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  pressedBy.insert(e.pointerId);
  ApplyTint();
  downSubject.OnNext(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
  // Interactability is not asked here: a button switched off during a press still sends its up.
  if (pressedBy.erase(e.pointerId) == 0) return;
  ApplyTint();
  upSubject.OnNext(e);
}

void Button::OnPointerClick(const PointerEventData& e) {
  if (!IsInteractable()) return;
  clickSubject.OnNext(e);
}

void Button::OnPointerEnter(const PointerEventData& e) {
  // A count, not a flag: with two pointers over the button, one leaving keeps it hovered.
  ++hovered;
  enterSubject.OnNext(e);
}

void Button::OnPointerExit(const PointerEventData& e) {
  if (hovered > 0) --hovered;
  exitSubject.OnNext(e);
}

bool Button::CanFocus() const {
  return IsActiveAndEnabled() && IsInteractable() && CanvasGroup::AllowsRaycasts(Object()) &&
         CanvasGroup::AlphaOf(Object()) > 0.0f;
}

void Button::OnSubmit() {
  if (!IsInteractable()) return;
  PointerEventData e;
  e.pointerId = KEYBOARD_POINTER_ID;
  e.pointerPress = &Object();
  // If a listener switches interactable off on the down, the up is still sent and OnPointerClick
  // drops the click.
  OnPointerDown(e);
  OnPointerUp(e);
  OnPointerClick(e);
}

void Button::ApplyTint() {
  if (!tintTransition) return;
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!IsInteractable()) {
    g->SetTint(disabledColor);
  } else if (IsPressed()) {
    g->SetTint(pressedColor);
  } else {
    g->SetTint(normalColor);
  }
}

// The flag and the groups can change from anywhere; the tint follows each frame.
void Button::Update() {
  ApplyTint();
}

void Button::OnDisable() {
  // Whoever listens must not be left with a press that never ends.
  const std::set<int> held = std::exchange(pressedBy, {});
  // pressedBy is already empty, so listeners see the button as not pressed, and a later
  // OnPointerUp for the same press sends no second up.
  if (!Object().IsDestroying()) {
    for (int id : held) {
      PointerEventData e;
      e.pointerId = id;
      upSubject.OnNext(e);
    }
  }
  hovered = 0;
  ApplyTint();
}

}  // namespace tw
