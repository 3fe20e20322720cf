#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class UiImage;

// A button that fills before it acts: the fill image runs to full, the action runs, and the
// fill fades away a moment later.
class ButtonFiller : public Component {
 public:
  static constexpr double FILL_DURATION = 0.2;
  // How long the full fill stays before it fades.
  static constexpr double HOLD_DURATION = 0.3;
  static constexpr double FADE_DURATION = 0.2;

  explicit ButtonFiller(UiImage* fillImage);

  // Completes a running fill at once (its action included), then fills, runs `action`,
  // waits and fades. The sequence ends with the button.
  void ActionWithFill(std::function<void()> action);

  UiImage* FillImage() const { return fillImage.Get(); }
  const TweenHandle& Sequence() const { return sequence; }

 protected:
  void Awake() override;

 private:
  Ref<UiImage> fillImage;
  TweenHandle sequence;
};

// Wires a filler's button so that an accepted press fills first and acts when full.
namespace ButtonFillerExtensions {
void OnClickWithFill(ButtonFiller* buttonFiller, std::function<void()> onClick);
}

}  // namespace tw
