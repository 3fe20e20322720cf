/*
 * Shows and hides the group picker and reports its presses through callbacks. Initialize keeps the
 * data, switches the object off and connects the scroll value; Show then rebuilds the pages from
 * that data and fades in, and Hide fades out and switches the object off. One tween handle serves
 * both fades, so a new one replaces the other. The key methods do nothing once Hide has begun.
 */
#include "select/stage_group_select_view.h"

#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_handler.h"
#include "common/kit/page_scroll_rect.h"
#include "common/kit/view_events.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/stage_group_item_view.h"
#include "select/stage_group_scroll_value_handler.h"

namespace tw {

void StageGroupSelectView::Awake() {
  ButtonExtensions::OnClick(parts.backButton, [this] {
    if (OnBackButtonAction) OnBackButtonAction();
  });
}

void StageGroupSelectView::Initialize(std::shared_ptr<StageDataHolder> stageDataHolder,
                                      std::shared_ptr<const StageColorDataHolder> colorDataHolder) {
  cachedStageDataHolder = std::move(stageDataHolder);
  cachedColorDataHolder = std::move(colorDataHolder);
  Object().SetActive(false);
  // The page count is taken here and not renewed by Show; without data it is 0.
  StageGroupScrollValueHandler::Initialize(
      parts.pageScrollRect, cachedStageDataHolder
                                ? static_cast<int>(cachedStageDataHolder->StageDataGroups().size())
                                : 0);
}

void StageGroupSelectView::Show(int groupId, std::function<void()> onComplete) {
  // Made transparent before it is switched on, so the fade starts from nothing.
  parts.canvasGroup->SetAlpha(0.0f);
  Object().SetActive(true);
  hiding = false;
  ViewEvents::Shown(VIEW_NAME);
  pages.clear();
  const std::vector<StageDataGroup> none;
  const std::vector<StageDataGroup>& groups =
      cachedStageDataHolder ? cachedStageDataHolder->StageDataGroups() : none;
  // Set before the pages are built, so a page shown while building can be reported. Pages count
  // from 0 and the reported number from 1: page 0 is reported as 1.
  parts.pageScrollRect->OnShowPage = [this](int pageIndex) {
    if (OnShowPageAction) OnShowPageAction(pageIndex + 1);
  };
  parts.pageScrollRect->Initialize(
      static_cast<int>(groups.size()),
      [this, &groups](int i, SceneObject& page) {
        if (auto* rect = page.GetComponent<RectTransform>()) {
          rect->SetSize(parts.pageScrollRect->Viewport().Size());
        }
        auto* view = page.GetComponent<StageGroupItemView>();
        if (!view) return;
        // Copied, because the press comes after this call and must not reach back into the group
        // list.
        const int id = groups[static_cast<size_t>(i)].Id();
        view->Initialize(groups[static_cast<size_t>(i)], [this, id] {
          if (OnSelectButtonAction) OnSelectButtonAction(id);
        });
        pages.emplace_back(view);
      },
      groupId - 1);
  // Ends a fade out still running, whose completion would switch the object off again.
  tween.Kill();
  tween = UiTweens::Fade(*parts.canvasGroup, 1.0f, FADE_DURATION);
  tween.OnComplete([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
  tween.SetLink(*this);
}

void StageGroupSelectView::Hide(std::function<void()> onComplete) {
  tween.Kill();
  // Input is refused from here on, though the object stays active until the fade ends.
  hiding = true;
  ViewEvents::Hidden(VIEW_NAME);
  tween = UiTweens::Fade(*parts.canvasGroup, 0.0f, FADE_DURATION);
  tween.OnComplete([this, onComplete = std::move(onComplete)] {
    // The callback runs while the object is still active.
    if (onComplete) onComplete();
    Object().SetActive(false);
  });
  tween.SetLink(*this);
}

bool StageGroupSelectView::IsOnShow() const {
  return Object().ActiveInHierarchy() && !hiding;
}

StageGroupItemView* StageGroupSelectView::PageView(int pageIndex) const {
  // Null for an index outside the built pages, so callers must check.
  if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return nullptr;
  return pages[static_cast<size_t>(pageIndex)].Get();
}

void StageGroupSelectView::ChangePageBy(int delta) {
  if (!IsOnShow()) return;
  PageScrollHandler::StepPage(delta);
}

void StageGroupSelectView::PressCurrentPage() {
  if (!IsOnShow()) return;
  if (StageGroupItemView* page = PageView(PageScrollHandler::CurrentPageIndex().Value())) {
    // Sent through the button itself, so keys and pointer share one path.
    page->GetButton()->OnPointerClick(PointerEventData{});
  }
}

void StageGroupSelectView::PressBack() {
  if (!IsOnShow()) return;
  parts.backButton->OnPointerClick(PointerEventData{});
}

}  // namespace tw
