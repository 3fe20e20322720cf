/*
 * Lays one bar between two positions and sets its brightness; an unlock starts dim and is then
 * faded up.
 */
#include "select/stage_select_link_view.h"

#include <cmath>

#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

StageSelectLinkView::StageSelectLinkView(RectTransform* rectTransform, UiImage* linkImage)
    : rectTransform(rectTransform), linkImage(linkImage) {}

void StageSelectLinkView::Init(const Argument& arg) {
  cachedArgument = arg;
  RectTransform& rect = *rectTransform;
  // For a link from (0, 0) to (0, -150) the length is 150, the centre (0, -75) and the angle |-90|
  // = 90 degrees.
  const glm::vec2 span = arg.ToPos - arg.FromPos;
  rect.SetSize(0, glm::length(span));
  rect.anchoredPosition = (arg.FromPos + arg.ToPos) * 0.5f;
  // Unsigned: the layout only makes vertical and horizontal links.
  const float degrees = std::abs(glm::degrees(std::atan2(span.y, span.x)));
  rect.GetTransform().SetLocalRotation(EulerToQuat({0.0f, 0.0f, degrees}));
  // An older fade must end before the alpha is set, or it would overwrite it.
  tween.Kill();
  // Stays at 0.2 during an unlock; the fade to 1.0 begins after 2.0 seconds and takes 0.6.
  SetUnlocked(arg.IsUnlocked && !arg.IsUnlockAnim);
  if (arg.IsUnlockAnim) PlayUnlockAnim();
}

void StageSelectLinkView::SetUnlocked(bool isUnlocked) {
  linkImage->SetAlpha(isUnlocked ? 1.0f : LOCKED_ALPHA);
}

void StageSelectLinkView::PlayUnlockAnim() {
  tween.Kill();
  tween = UiTweens::Fade(*linkImage, 1.0f, UNLOCK_DURATION)
              .SetDelay(UNLOCK_DELAY)
              .SetLink(linkImage->Object());
}

}  // namespace tw
