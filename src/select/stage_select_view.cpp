/*
 * Builds the map of one group, scrolls it and keeps a focus that keyboard, pad and UI focus share.
 * Show empties the previous map, creates the buttons and then the links, sizes the content,
 * scrolls to the target and fades in. Hide fades out, runs the caller's callback and deactivates
 * the object. The focus is stored as an id and looked up in itemViews, and presses go through the
 * buttons' own click handling. One tween handle serves both fades, so starting either stops the
 * other.
 */
#include "select/stage_select_view.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/kit/button_extensions.h"
#include "common/kit/view_events.h"
#include "common/services/localization/localized_format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/stage_item_view_pos_logic.h"
#include "select/stage_select_item_view.h"

namespace tw {

StageSelectView::StageSelectView(Parts parts) : parts(std::move(parts)) {
  // The parameter of the same name has been moved from, so the member is reached through this.
  if (this->parts.groupTitleTemplates.empty()) {
    this->parts.groupTitleTemplates = {{LocalizeManager::Language::Ja, GROUP_TITLE_TEMPLATE},
                                       {LocalizeManager::Language::En, GROUP_TITLE_TEMPLATE}};
  }
}

void StageSelectView::Awake() {
  ButtonExtensions::OnClick(parts.backButton, [this] {
    tween.Kill();
    if (OnBackButtonAction) OnBackButtonAction();
  });
}

void StageSelectView::Update() {
  const EventSystem* events = EventSystem::Current();
  const SceneObject* ui = events ? events->Focus().Focused() : nullptr;
  if (!ui || !IsOnShow()) return;
  const auto buttonOf = [](const StageSelectItemView* view) -> const SceneObject* {
    const Button* button = view ? view->GetButton() : nullptr;
    return button ? &button->Object() : nullptr;
  };
  // Without this exit SetFocus would run each frame and scroll the focused button back into view
  // against the player's own scrolling.
  if (buttonOf(FocusedItemView()) == ui) return;
  for (const auto& [id, view] : itemViews) {
    if (buttonOf(view) == ui) {
      SetFocus(view);
      return;
    }
  }
}

void StageSelectView::Initialize(std::shared_ptr<StageDataHolder> stageDataHolder,
                                 std::shared_ptr<const StageColorDataHolder> colorDataHolder) {
  cachedStageDataHolder = std::move(stageDataHolder);
  cachedColorDataHolder = std::move(colorDataHolder);
  Object().SetActive(false);
}

void StageSelectView::ShowGroupTitle(int groupId) {
  if (!parts.groupTitle) return;
  TextLocalizer::Show(
      parts.groupTitle->Object(),
      FormatLocalizedTexts(parts.groupTitleTemplates, GROUP_TITLE_TEMPLATE, {groupId}));
}

void StageSelectView::Show(IdSet targetIdSet, const std::vector<IdSet>& unlockIdSets) {
  // Both groups go transparent before activation, so the old or half-built map is not seen.
  parts.canvasGroup->SetAlpha(0.0f);
  parts.linkCanvasGroup->SetAlpha(0.0f);
  Object().SetActive(true);
  hiding = false;
  ViewEvents::Shown(VIEW_NAME);

  const StageDataGroup* group =
      cachedStageDataHolder ? cachedStageDataHolder->GetGroup(targetIdSet.groupId) : nullptr;
  if (!cachedFactory) {
    cachedFactory = std::make_unique<StageSelectViewFactory>(
        parts.itemViewOrigin, parts.linkViewOrigin, parts.scrollRect->Content(), parts.linkParent);
  }
  // The old views go before anything can fail, and the map and the focus with them. After an
  // unknown group, MoveFocus and PressFocused therefore find nothing to act on.
  cachedFactory->ClearAll();
  itemViews.clear();
  focused.reset();
  if (!group) {
    Log::Error(fmt::format("Groupが見つかりません: {0}", targetIdSet.groupId));
    return;
  }
  ShowGroupTitle(group->Id());

  RectTransform& content = *parts.scrollRect->Content();
  // The width is settled first because the buttons are laid out from it; the height follows once
  // they exist.
  content.SetSize(0, std::min(parts.scrollRect->Viewport().Size().x, MAX_CONTENT_WIDTH));
  const float width = content.Size().x;
  auto onSelect = [this](IdSet id) {
    if (OnSelectButtonAction) OnSelectButtonAction(id.ToInt());
  };
  itemViews = StageSelectViewUnitCreator::CreateStageSelectItemViews(
      *group, unlockIdSets, *cachedFactory, width, onSelect);
  // Takes the finished itemViews, so the buttons must be created before the links.
  StageSelectViewUnitCreator::CreateStageSelectLinkViews(itemViews, *group, unlockIdSets,
                                                         *cachedFactory);
  StageSelectItemView* centre = ItemView(targetIdSet);
  // Must precede the scroll position, which is worked out from the content's height.
  content.SetSize(1, StageItemViewPosLogic::GetScrollContentHeight(group->IdSets()));
  parts.scrollRect->StopMovement();
  parts.scrollRect->SetVerticalNormalizedPosition(GetScrollNormalizedPos(centre).y);
  // An unknown target falls back to the group's first stage, and front() then needs a group with
  // at least one. SetFocus may scroll a little further to show the whole button.
  SetFocus(centre ? centre : ItemView(group->StageDataList().front().idSet));

  // A Hide still running would end by deactivating the object, so it is killed before the new fade
  // takes the handle.
  tween.Kill();
  Sequence s = Sequence::Create();
  s.Append(UiTweens::Fade(*parts.canvasGroup, 1.0f, SHOW_DURATION));
  // Appended, so the links appear after the buttons; Hide takes them away in the reverse order.
  s.Append(UiTweens::Fade(*parts.linkCanvasGroup, 1.0f, SHOW_LINKS_DURATION));
  tween = s.Handle();
  tween.SetLink(*this);
}

void StageSelectView::Hide(float duration, std::function<void()> onComplete) {
  tween.Kill();
  // Set at the start of the fade: the object is still active until the end, but IsOnShow already
  // refuses input.
  hiding = true;
  ViewEvents::Hidden(VIEW_NAME);
  Sequence s = Sequence::Create();
  s.Append(UiTweens::Fade(*parts.linkCanvasGroup, 0.0f, HIDE_LINKS_DURATION));
  // A duration of 0.72 leaves 0.52 seconds for this fade and 0.3 leaves 0.1; the max keeps a
  // shorter one from going negative.
  s.Append(UiTweens::Fade(*parts.canvasGroup, 0.0f, std::max(duration - 0.2, 0.0)));
  tween = s.Handle();
  tween.OnComplete([this, onComplete = std::move(onComplete)] {
    // Runs before the deactivation, so a callback that showed this same view again would have it
    // switched off by the next line.
    if (onComplete) onComplete();
    Object().SetActive(false);
  });
  tween.SetLink(*this);
}

glm::vec2 StageSelectView::GetScrollNormalizedPos(const StageSelectItemView* centerItemView) const {
  // 1 is the top of the scroll range, used when there is no button to aim at or the content fits
  // the viewport.
  if (!centerItemView) return {1.0f, 1.0f};
  const float a = centerItemView->ViewRect()->anchoredPosition.y;
  const float vh = parts.scrollRect->Viewport().Size().y;
  const float ch = parts.scrollRect->Content()->Size().y;
  if (ch <= vh) return {1.0f, 1.0f};
  // Positions run downwards as negative y, so this aims to put the button's centre vh /
  // VIEWPORT_DIVISOR below the viewport's top. If that share is 200, with vh 600, ch 1600 and a =
  // -700, t is (-200 + 700) / 1000 = 0.5. The clamp stops the scroll at either end.
  const float t = (vh / -VIEWPORT_DIVISOR - a) / (ch - vh);
  return {1.0f, 1.0f - std::clamp(t, 0.0f, 1.0f)};
}

bool StageSelectView::IsOnShow() const {
  return Object().ActiveInHierarchy() && !hiding;
}

StageSelectItemView* StageSelectView::ItemView(IdSet idSet) const {
  const auto it = itemViews.find(idSet);
  return it == itemViews.end() ? nullptr : it->second;
}

StageSelectItemView* StageSelectView::FocusedItemView() const {
  return focused ? ItemView(*focused) : nullptr;
}

void StageSelectView::SetFocus(StageSelectItemView* view) {
  // The old view is looked up by id, so this has to come before focused is reset.
  if (StageSelectItemView* old = FocusedItemView()) old->SetFocused(false);
  focused.reset();
  if (!view) return;
  focused = view->StageIdSet();
  view->SetFocused(true);
  ScrollIntoView(*view);
}

void StageSelectView::ScrollIntoView(const StageSelectItemView& view) {
  const RectTransform& content = *parts.scrollRect->Content();
  const float range = content.Size().y - parts.scrollRect->Viewport().Size().y;
  if (range <= 0.0f) return;
  // How far the content is pushed up, and the button's edges below the viewport's top, with
  // the room the scroll view keeps around what it reveals (the focus frame, the badges).
  const float offset = content.anchoredPosition.y;
  const RectTransform& rect = *view.ViewRect();
  const float half = rect.Size().y * 0.5f + parts.scrollRect->revealMargin;
  const float top = -rect.anchoredPosition.y - half - offset;
  const float bottom = -rect.anchoredPosition.y + half - offset;
  // Moves by the least amount that reveals the button. With a viewport of 600, content of 1600,
  // offset 0, y = -700 and half = 70, bottom is 770, wanted is 170 and the position becomes 1 -
  // 170 / 1000 = 0.83.
  float wanted = offset;
  if (top < 0.0f) {
    wanted = offset + top;
  } else if (bottom > parts.scrollRect->Viewport().Size().y) {
    wanted = offset + bottom - parts.scrollRect->Viewport().Size().y;
  }
  // Already fully in view: leave any scrolling in progress alone.
  if (wanted == offset) return;
  parts.scrollRect->StopMovement();
  parts.scrollRect->SetVerticalNormalizedPosition(1.0f - std::clamp(wanted / range, 0.0f, 1.0f));
}

void StageSelectView::MoveFocus(glm::ivec2 direction) {
  if (!IsOnShow() || direction == glm::ivec2(0)) return;
  StageSelectItemView* from = FocusedItemView();
  if (!from) return;
  const glm::vec2 origin = from->ViewRect()->anchoredPosition;
  // Normalised so that along and across are true distances for a diagonal direction too.
  const glm::vec2 dir = glm::normalize(glm::vec2(direction));
  StageSelectItemView* best = nullptr;
  float bestScore = 0.0f;
  for (const auto& [id, view] : itemViews) {
    if (view == from) continue;
    const glm::vec2 d = view->ViewRect()->anchoredPosition - origin;
    const float along = glm::dot(d, dir);
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Only what lies that way, within 45 degrees; straight ahead beats off to the side.
    if (along <= 0.0f || across > along) continue;
    // Being off to the side costs double: a button 100 straight ahead scores 100 and beats one 80
    // along and 40 across, which scores 160. On a tie the one visited first stays.
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = view;
      bestScore = score;
    }
  }
  // With nothing that way the focus stays put; it does not wrap round.
  if (best) SetFocus(best);
}

void StageSelectView::PressFocused() {
  if (!IsOnShow()) return;
  if (StageSelectItemView* view = FocusedItemView()) {
    // As a tap: a locked button does not react, and the guard holds off repeats.
    view->GetButton()->OnPointerClick(PointerEventData{});
  }
}

void StageSelectView::PressBack() {
  if (!IsOnShow()) return;
  // Goes through the button so that the handler set in Awake runs as for a pointer.
  parts.backButton->OnPointerClick(PointerEventData{});
}

}  // namespace tw
