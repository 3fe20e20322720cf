/*
 * Runs a press as one tween sequence of fill, action, hold and fade. OnClickWithFill puts a
 * handler on the button beside the filler; the handler calls ActionWithFill, which keeps the
 * sequence's handle so that the next press can finish the one before.
 */
#include "common/kit/widgets/button_filler.h"

#include <utility>

#include "common/kit/button_extensions.h"
#include "common/kit/graphic_extensions.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

ButtonFiller::ButtonFiller(UiImage* fillImage) : fillImage(fillImage) {}

void ButtonFiller::Awake() {
  if (UiImage* image = fillImage.Get()) image->SetFillAmount(0.0f);
}

void ButtonFiller::ActionWithFill(std::function<void()> action) {
  // Has to come before the image is reset: completion leaves the old fill at alpha 0, which would
  // overwrite the new start values.
  sequence.Complete();
  UiImage* image = fillImage.Get();
  if (!image) {
    Log::Error("fillImageがありません: " + Object().Name());
    if (action) action();
    return;
  }
  image->SetFillAmount(0.0f);
  GraphicExtensions::SetAlpha(*image, 1.0f);
  tw::Sequence s = tw::Sequence::Create();
  // The action runs at 0.2 s, the fade starts at 0.5 s and the sequence ends at 0.7 s.
  s.Append(UiTweens::FillAmount(*image, 1.0f, FILL_DURATION).SetEase(Ease::OutCubic))
      .AppendCallback([action = std::move(action)] {
        if (action) action();
      })
      .AppendInterval(HOLD_DURATION)
      .Append(UiTweens::Fade(*image, 0.0f, FADE_DURATION));
  sequence = s.Handle().SetLink(Object());
}

void ButtonFillerExtensions::OnClickWithFill(ButtonFiller* buttonFiller,
                                             std::function<void()> onClick) {
  if (!Require(buttonFiller, "buttonFillerがnullです")) return;
  // Looked up again at press time, so a press after the filler is gone does nothing.
  Ref<ButtonFiller> filler(buttonFiller);
  ButtonExtensions::OnClick(buttonFiller->GetComponent<Button>(),
                            [filler, onClick = std::move(onClick)] {
                              if (ButtonFiller* f = filler.Get()) f->ActionWithFill(onClick);
                            });
}

}  // namespace tw
