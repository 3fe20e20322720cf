/*
 * Lays out equally wide pages side by side and moves the content left to show one of them.
 * Releases and key paging go through ChangePage, which clamps, to ShowPage, which records the page
 * and snaps or tweens there. Dragging moves the content directly. Update publishes whatever
 * position results, so drags and tweens reach the scroll value the same way.
 */
#include "select/stage_group_page_row.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "select/stage_group_scroll_value_handler.h"

namespace tw {

StageGroupPageRow::StageGroupPageRow(RectTransform* viewport, RectTransform* content,
                                     PageTemplate itemOrigin)
    : viewport(viewport), content(content), itemOrigin(std::move(itemOrigin)) {}

float StageGroupPageRow::PageWidth() const {
  return viewport->Size().x;
}

void StageGroupPageRow::Initialize(int count,
                                   const std::function<void(int, SceneObject&)>& onCreateItem,
                                   int firstPageIndex) {
  tweener.Complete();
  // A copy of the child list, so destroying pages cannot disturb the loop.
  std::vector<Transform*> old = content->GetTransform().Children();
  for (Transform* child : old) child->Object().Destroy();
  pageCount = std::max(count, 0);
  if (pageCount == 0) return;
  const float width = PageWidth();
  // Three pages in a 1000 wide viewport make the content 3000 wide, with pages at 0, 1000 and
  // 2000.
  content->SetSize(0, width * static_cast<float>(pageCount));
  for (int i = 0; i < pageCount; ++i) {
    SceneObject& page = itemOrigin(content->GetTransform());
    if (auto* rect = page.GetComponent<RectTransform>()) {
      // Pinned to the content's left edge and stretched over its height, so anchored x is simply
      // index times width.
      rect->anchorMin = {0.0f, 0.0f};
      rect->anchorMax = {0.0f, 1.0f};
      rect->pivot = {0.0f, 0.5f};
      rect->sizeDelta = {width, 0.0f};
      rect->anchoredPosition = {width * static_cast<float>(i), 0.0f};
    }
    if (onCreateItem) onCreateItem(i, page);
  }
  ShowPage(std::clamp(firstPageIndex, 0, pageCount - 1), true);
}

void StageGroupPageRow::ShowPage(int pageIndex, bool isImmediate) {
  // A running snap would go on pulling the content towards its old target.
  tweener.Kill();
  // Set before the tween ends, so CurrentPageIndex names the page being moved to. The index is not
  // clamped here; callers pass a valid one.
  currentPageIndex = pageIndex;
  const float target = -PageWidth() * static_cast<float>(pageIndex);
  if (isImmediate) {
    content->anchoredPosition.x = target;
  } else {
    tweener = UiTweens::AnchorPosX(*content, target, SNAP_DURATION).SetLink(*this);
  }
  if (OnShowPage) OnShowPage(pageIndex);
}

void StageGroupPageRow::ChangePage(int pageIndex) {
  if (pageCount == 0) return;
  ShowPage(std::clamp(pageIndex, 0, pageCount - 1), false);
}

void StageGroupPageRow::OnBeginDrag(const PointerEventData&) {
  // Stops the snap so that it does not work against the pointer.
  tweener.Kill();
}

void StageGroupPageRow::OnDrag(const PointerEventData& e) {
  Canvas* canvas = viewport->GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const float lowest = -PageWidth() * static_cast<float>(std::max(pageCount - 1, 0));
  // Pointer movement is divided by the canvas scale to get content units; the clamp stops the row
  // at its first and last page.
  content->anchoredPosition.x =
      std::clamp(content->anchoredPosition.x + e.delta.x / scale, lowest, 0.0f);
}

void StageGroupPageRow::OnEndDrag(const PointerEventData& e) {
  const float width = PageWidth();
  if (width <= 0.0f) return;
  // Halves go to the even neighbour.
  int page = static_cast<int>(std::nearbyint(-content->anchoredPosition.x / width));
  // A flick counts only if the nearest page is still the current one, so a long drag does not turn
  // an extra page. From page 1, a last delta of -40 leads to page 2 and +40 to page 0.
  if (page == currentPageIndex && std::abs(e.delta.x) >= FAST_DRAG_DELTA_THRESHOLD) {
    page += e.delta.x >= 0.0f ? -1 : 1;
  }
  ChangePage(page);
}

void StageGroupPageRow::Update() {
  StageGroupScrollValueHandler::UpdateCurrentScrollValue(
      content->Size().x, viewport->Size().x, content->anchoredPosition.x, pageCount);
}

}  // namespace tw
