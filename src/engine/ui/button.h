#pragma once

#include <set>

#include <glm/glm.hpp>

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/focusable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace tw {

// A pressable area. It needs a raycast target graphic on its object or below it. While it
// is not interactable (its own flag, or a canvas group above it) it sends no down and no
// click; an up always follows a down it sent, so a press is never left hanging.
// Its graphic shows the state with a tint: normal, pressed, disabled. With the keyboard
// focus, Enter or Space press it as a tap would: down, up and click, from pointer
// KEYBOARD_POINTER_ID.
class Button : public Component,
               public IFocusable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  static constexpr int KEYBOARD_POINTER_ID = -1;

  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Whether the graphic is tinted by state at all.
  bool tintTransition = true;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  // Held down by a pointer whose down it accepted.
  bool IsPressed() const { return !pressedBy.empty(); }
  bool IsHovered() const { return hovered > 0; }

  // The graphic it tints; by default the first graphic on its object.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target = graphic; }

  Observable<PointerEventData> OnPointerDownEvent() { return downSubject.AsObservable(); }
  Observable<PointerEventData> OnPointerUpEvent() { return upSubject.AsObservable(); }
  Observable<PointerEventData> OnClickEvent() { return clickSubject.AsObservable(); }
  Observable<PointerEventData> OnPointerEnterEvent() { return enterSubject.AsObservable(); }
  Observable<PointerEventData> OnPointerExitEvent() { return exitSubject.AsObservable(); }

  // Pointer handlers (called by the event system).
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  // Keyboard focus.
  bool CanFocus() const override;
  void OnSubmit() override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void ApplyTint();

  bool interactable = true;
  std::set<int> pressedBy;
  int hovered = 0;
  Ref<Graphic> target;
  Subject<PointerEventData> downSubject;
  Subject<PointerEventData> upSubject;
  Subject<PointerEventData> clickSubject;
  Subject<PointerEventData> enterSubject;
  Subject<PointerEventData> exitSubject;
};

}  // namespace tw
