/*
 * Turns a scroll offset into a fractional page number and publishes it through one shared
 * property. Initialize ties the property to a scroll view's two streams; callers with their own
 * layout can pass widths and offset directly. Both ways end in the same calculation.
 */
#include "select/stage_group_scroll_value_handler.h"

#include <vector>

#include "engine/reactive/subscription.h"
#include "engine/ui/scroll_rect.h"

namespace tw {

namespace {
std::vector<Subscription>& ScrollDisposables() {
  static std::vector<Subscription> disposables;
  return disposables;
}
}  // namespace

void StageGroupScrollValueHandler::Initialize(ScrollRect* scrollRect, int pageCount) {
  std::vector<Subscription>& disposables = ScrollDisposables();
  // The former scroll view's subscriptions end first, so two views never write the value in turn.
  // Passing null just stops following and leaves the last value in place.
  for (Subscription& s : disposables) s.Dispose();
  disposables.clear();
  if (!scrollRect) return;
  // Both streams are the scroll view's own, so they end when it goes.
  auto update = [scrollRect, pageCount] { UpdateCurrentScrollValue(*scrollRect, pageCount); };
  disposables.push_back(scrollRect->OnEveryFrame().Subscribe(update));
  disposables.push_back(scrollRect->OnContentSizeChanged().Subscribe(update));
}

void StageGroupScrollValueHandler::UpdateCurrentScrollValue(ScrollRect& scrollRect, int pageCount) {
  const RectTransform* content = scrollRect.Content();
  if (!content) return;
  UpdateCurrentScrollValue(content->Size().x, scrollRect.Viewport().Size().x,
                           content->anchoredPosition.x, pageCount);
}

ObservableProperty<float>& StageGroupScrollValueHandler::CurrentScrollValue() {
  static ObservableProperty<float> value{0.0f};
  return value;
}

void StageGroupScrollValueHandler::UpdateCurrentScrollValue(float contentWidth, float viewportWidth,
                                                            float contentX, int pageCount) {
  // Keeps the last value and avoids dividing by zero before layout.
  if (contentWidth <= 0.0f) return;
  // One page (content no wider than the viewport) has no position between pages.
  if (contentWidth <= viewportWidth) {
    CurrentScrollValue().Set(0.0f);
    return;
  }
  // With three pages of 1000, the travel is 3000 - 1000 = 2000, so x = -1500 gives 0.75 * 2 = 1.5.
  // The result is not clamped: scrolling past an end gives values below 0 or above the last page.
  CurrentScrollValue().Set(-contentX / (contentWidth - viewportWidth) *
                           static_cast<float>(pageCount - 1));
}

}  // namespace tw
