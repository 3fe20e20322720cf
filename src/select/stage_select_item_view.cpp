/*
 * Shows one stage from the Argument given to Init, which resets whatever an earlier use or click
 * left behind and then sets each part of the look. A stage being unlocked starts out locked and is
 * switched to unlocked and highlighted by the animator's callback. A click plays the growth and
 * passes the stage's id to the argument's OnClick.
 */
#include "select/stage_select_item_view.h"

#include "common/kit/button_extensions.h"
#include "common/services/localization/localized_format.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "select/unlock_animator.h"

namespace tw {

StageSelectItemView::StageSelectItemView(Parts parts) : parts(std::move(parts)) {
  // Qualified with this because the bare name is the constructor's parameter, already moved from.
  if (this->parts.bestTemplates.empty()) {
    this->parts.bestTemplates = {{LocalizeManager::Language::Ja, BEST_TEXT_TEMPLATE},
                                 {LocalizeManager::Language::En, BEST_TEXT_TEMPLATE}};
  }
}

void StageSelectItemView::Awake() {
  ButtonExtensions::OnClick(parts.button, [this] {
    // The growing button is drawn whole, over the viewport's edge too.
    Graphic::SetMaskableInChildren(Object(), false);
    PlaySelectAnimation();
    if (cachedArgument.OnClick) cachedArgument.OnClick(StageIdSet());
  });
}

IdSet StageSelectItemView::StageIdSet() const {
  // StageData is a borrowed pointer read again on each click, so the stage data must outlive this
  // view's use of it. Without it the id is a default IdSet.
  return cachedArgument.StageData ? cachedArgument.StageData->idSet : IdSet{};
}

void StageSelectItemView::Init(Argument arg) {
  cachedArgument = std::move(arg);
  const Argument& a = cachedArgument;
  parts.viewRectTransform->anchoredPosition = a.Pos;
  parts.stageIdText->SetText(StageIdSet().ToString());
  // Undoes the click handler's unmasking, so the button is clipped by the viewport again.
  Graphic::SetMaskableInChildren(Object(), true);
  // Killed before the scale is reset, or a running growth would write its own scale over the 1.0.
  selectTween.Kill();
  GetTransform().SetLocalScale(glm::vec3(1.0f));
  parts.unlockAnimator->Stop();
  // Init clears the focus mark, so the map sets its focus after the views have been initialised.
  SetFocused(false);
  if (!a.IsUnlockAnim) {
    SetUnlocked(a.IsUnlocked);
    SetCleared(a.IsCleared);
    // A best count on an uncleared stage is dropped here, which hides the at-par mark as well.
    SetBest(a.IsCleared ? a.BestMoveCount : std::nullopt, a.IsAtPar);
    SetHighlight(a.IsHighlight);
    return;
  }
  // The locked look has to be complete before the animation starts, since its callback changes
  // just the lock and the highlight.
  SetUnlocked(false);
  SetCleared(false);
  SetBest(std::nullopt, false);
  SetHighlight(false);
  parts.unlockAnimator->PlayUnlockAnim(
      [this] {
        SetUnlocked(true);
        SetHighlight(true);
      },
      a.IsUnlockAnimWithSE);
}

void StageSelectItemView::SetUnlocked(bool isUnlocked) {
  parts.button->SetInteractable(isUnlocked);
  parts.stageIdText->Object().SetActive(isUnlocked);
  parts.unlockAnimator->SetLock(!isUnlocked);
}

void StageSelectItemView::SetCleared(bool isCleared) {
  parts.clearedObj->SetActive(isCleared);
  parts.image->SetColor(isCleared ? CLEARED_FACE_COLOR : FACE_COLOR);
}

void StageSelectItemView::SetBest(std::optional<int> best, bool atPar) {
  // The mark and the text are optional parts, and the mark needs both a count and par.
  if (parts.parObj) parts.parObj->SetActive(best && atPar);
  Text* text = parts.bestText;
  if (!text) return;
  text->Object().SetActive(best.has_value());
  if (!best) return;
  // With the default template a best of 12 reads "Best 12".
  TextLocalizer::Show(text->Object(),
                      FormatLocalizedTexts(parts.bestTemplates, BEST_TEXT_TEMPLATE, {*best}));
}

void StageSelectItemView::SetHighlight(bool isHighlight) {
  UiImage& frame = *parts.shadowFrameImage;
  frame.Object().SetActive(isHighlight);
  // The pulse loops without end and is started by the first call, even for a hidden frame. Later
  // calls only switch the frame on or off, so loops do not pile up.
  if (highlightTween.IsActive()) return;
  frame.GetTransform().SetLocalScale(glm::vec3(1.0f));
  frame.SetAlpha(1.0f);
  Sequence s = Sequence::Create();
  s.Append(Tweens::Scale(frame.GetTransform(), HIGHLIGHT_SCALE, HIGHLIGHT_DURATION));
  // Joined to the scale: in 1.6 seconds the frame grows from 1.0 to 1.8 while fading from 1 to 0,
  // then restarts.
  s.Join(UiTweens::Fade(frame, 0.0f, HIGHLIGHT_DURATION).SetEase(Ease::InQuad));
  highlightTween = s.Handle();
  highlightTween.SetLoops(-1, LoopType::Restart).SetLink(*this);
}

void StageSelectItemView::SetFocused(bool focused) {
  if (parts.focusObj) parts.focusObj->SetActive(focused);
}

void StageSelectItemView::PlaySelectAnimation() {
  selectTween.Kill();
  selectTween = Tweens::Scale(GetTransform(), SELECT_SCALE, SELECT_DURATION).SetLink(*this);
}

}  // namespace tw
