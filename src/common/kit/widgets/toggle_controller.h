#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/focusable.h"
#include "engine/ui/pointer_event.h"

namespace tw {

class RectTransform;
class SceneObject;
class UiImage;

// An animated on/off switch bound to a stored bool (on when nothing is stored). It takes
// clicks directly, without the repeated-press guard, and stores the new value before it
// tells its owner. With the keyboard focus, Enter or Space switch it as a click does.
class ToggleController : public Component, public IPointerClickHandler, public IFocusable {
 public:
  static constexpr double DURATION = 0.14;
  // Where the knob rests, and how far the track is filled, in each state. At rest the track
  // is one colour: a fill ending under the knob shows its rounded end around the smaller
  // knob, a rim of the other colour.
  static constexpr float HANDLE_ON_X = 98.0f;
  static constexpr float HANDLE_OFF_X = -98.0f;
  static constexpr float FILL_ON = 1.0f;
  static constexpr float FILL_OFF = 0.0f;

  // What the scene sets on a toggle.
  struct Parts {
    std::string key;
    SceneObject* onObj = nullptr;
    SceneObject* offObj = nullptr;
    UiImage* fillImage = nullptr;
    RectTransform* handle = nullptr;
  };
  explicit ToggleController(Parts parts);

  // Called with the new value after it is stored.
  std::function<void(bool)> OnChangeAction;

  bool IsOn() const { return isOn; }
  const std::string& Key() const { return key; }

  void OnPointerClick(const PointerEventData& eventData) override;
  bool CanFocus() const override;
  void OnSubmit() override;
  // Animates to the current value, stores it and tells the owner.
  void UpdateDisplay();
  // Shows the current value at once; stores nothing and tells no one.
  void UpdateDisplayImmediate();

 protected:
  void OnEnable() override;

 private:
  TweenHandle CreateToggleSequence(bool toOn);
  void ShowOnly(bool on, bool both);

  std::string key;
  Ref<SceneObject> onObj;
  Ref<SceneObject> offObj;
  Ref<UiImage> fillImage;
  Ref<RectTransform> handle;
  TweenHandle sequence;
  bool isOn = true;
};

}  // namespace tw
