/*
 * Scrolls sideways through a row of pages and settles on one of them. Initialize builds the pages
 * and measures the step between them; after that paging, focus and drags only ask
 * PageScrollHandler for a page. The subscription made in Awake answers with ShowPage, which moves
 * the content.
 */
#include "common/kit/page_scroll_rect.h"

#include <cmath>
#include <vector>

#include "common/kit/page_scroll_handler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

PageScrollRect::PageScrollRect(RectTransform* content, RectTransform* viewport,
                               ItemTemplate itemOrigin)
    : ScrollRect(content, viewport), itemOrigin(std::move(itemOrigin)) {
  vertical = false;
}

void PageScrollRect::Awake() {
  ScrollRect::Awake();
  disposable = PageScrollHandler::CurrentPageIndex().Subscribe([this](const int& index) {
    // The first page shown after an Initialize is placed at once; later ones slide in.
    ShowPage(index, !isFirstPageInitialized);
    isFirstPageInitialized = true;
  });
}

void PageScrollRect::OnEnable() {
  ScrollRect::OnEnable();
  FocusNavigator::AddPageHandler(this);
}

void PageScrollRect::OnDisable() {
  ScrollRect::OnDisable();
  FocusNavigator::RemovePageHandler(this);
}

bool PageScrollRect::OnPage(int step) {
  if (!IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(Object())) return false;
  PageScrollHandler::StepPage(step);
  return true;
}

void PageScrollRect::Reveal(RectTransform& target) {
  RectTransform* c = Content();
  if (!c) return;
  int page = 0;
  for (Transform* child : c->GetTransform().Children()) {
    // Children that are switched off or being destroyed take no page number.
    if (!child->Object().ActiveSelf() || child->Object().IsDestroying()) continue;
    if (target.GetTransform().IsChildOf(*child)) {
      // The index notifies even when it is unchanged, which would stop and restart the movement
      // for a page already shown.
      if (page != CurrentPageIndex()) PageScrollHandler::ChangePage(page);
      return;
    }
    ++page;
  }
}

void PageScrollRect::OnDestroy() {
  ScrollRect::OnDestroy();
  // The callback captures this, while the handler's state lives on after the view.
  disposable.Dispose();
}

int PageScrollRect::CurrentPageIndex() const {
  return PageScrollHandler::CurrentPageIndex().Value();
}

// Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
int PageScrollRect::RoundHalfToEven(float value) {
  // The default rounding mode rounds to nearest, ties to even.
  return static_cast<int>(std::nearbyint(value));
}

void PageScrollRect::Initialize(int count, CreateItem onCreateItem, int firstPageIndex) {
  isFirstPageInitialized = false;
  RectTransform* c = Content();
  if (!c) return;
  // Out of the content now, not only at the end of the frame: the new first page must be
  // the one the page width is taken from.
  std::vector<Transform*> old = c->GetTransform().Children();
  // Walks a copy, since SetParent changes the content's own list of children.
  for (Transform* child : old) {
    child->SetParent(nullptr, false);
    child->Object().Destroy();
  }
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    SceneObject& page = itemOrigin(c->GetTransform());
    if (onCreateItem) onCreateItem(i, page);
  }
  RebuildContent();
  const LayoutGroup* layout = c->Object().GetComponent<LayoutGroup>();
  const RectTransform* first =
      c->GetTransform().GetChild(0)->Object().GetComponent<RectTransform>();
  // The step includes the gap: pages 300 wide with a spacing of 20 give 320, so page 2 rests at x
  // = -640.
  pageWidth = (first ? first->Size().x : 0.0f) + (layout ? layout->spacing : 0.0f);
  if (tweener.IsActive()) tweener.Complete();
  // Comes last because the index update leads to ShowPage, which needs the new pageWidth.
  PageScrollHandler::Initialize(count, firstPageIndex);
}

void PageScrollRect::ShowPage(int targetPageIndex, bool isImmediate) {
  StopMovement();
  tweener.Kill();
  if (RectTransform* c = Content()) {
    const float x = -(pageWidth * static_cast<float>(targetPageIndex));
    if (isImmediate) {
      c->anchoredPosition.x = x;
    } else {
      tweener = UiTweens::AnchorPosX(*c, x, snapDuration).SetLink(*this);
    }
  }
  if (OnShowPage) OnShowPage(targetPageIndex);
}

void PageScrollRect::OnBeginDrag(const PointerEventData& e) {
  ScrollRect::OnBeginDrag(e);
  // A slide still running would pull the content against the drag.
  if (IsDraggedBy(e.pointerId)) tweener.Kill();
}

void PageScrollRect::OnEndDrag(const PointerEventData& e) {
  if (!IsDraggedBy(e.pointerId)) return;
  ScrollRect::OnEndDrag(e);
  StopMovement();
  RectTransform* c = Content();
  // Without a page width there is nowhere to go but the page already shown.
  int page = CurrentPageIndex();
  // With a step of 320, content left at x = -500 lies at 1.56 and goes to page 2.
  if (c && pageWidth > 0.0f) page = RoundHalfToEven(-c->anchoredPosition.x / pageWidth);
  // A fast flick turns one page even when the drag did not reach halfway; moving left, a negative
  // delta, leads to the next page.
  if (page == CurrentPageIndex() && std::abs(e.delta.x) >= fastDragDeltaThreshold) {
    page += e.delta.x >= 0.0f ? -1 : 1;
  }
  // Called for an unchanged page too, so that the content slides back into place; a page beyond
  // either end is clamped there.
  PageScrollHandler::ChangePage(page);
}

}  // namespace tw
