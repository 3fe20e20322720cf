#pragma once

#include <functional>

#include "engine/reactive/subscription.h"
#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"

namespace tw {

class SceneObject;
class Transform;

// A horizontal scroll view that rests on whole pages: one page per `itemOrigin`, laid out
// side by side in the content (a horizontal LayoutGroup gives the gap). A release snaps to
// the nearest page, a quick flick turns one page in its direction, and PageScrollHandler
// says which page shows. The content's left edge is at the viewport's left edge on page 0.
class PageScrollRect : public ScrollRect, public IPageHandler {
 public:
  using ItemTemplate = std::function<SceneObject&(Transform& parent)>;
  using CreateItem = std::function<void(int pageIndex, SceneObject& page)>;

  static constexpr float DEFAULT_FAST_DRAG_DELTA_THRESHOLD = 35.0f;
  static constexpr float DEFAULT_SNAP_DURATION = 0.1f;

  PageScrollRect(RectTransform* content, RectTransform* viewport, ItemTemplate itemOrigin);

  // Window pixels the pointer moved in the drag's last frame, at or above which a release
  // that would stay on its page turns one page.
  float fastDragDeltaThreshold = DEFAULT_FAST_DRAG_DELTA_THRESHOLD;
  // Seconds.
  float snapDuration = DEFAULT_SNAP_DURATION;
  // Raised with the page index whenever a page is shown.
  std::function<void(int)> OnShowPage;

  // Replaces the pages with `count` new ones, calling `onCreateItem` for each, and shows
  // `firstPageIndex` at once. With no pages it only clears the content.
  void Initialize(int count, CreateItem onCreateItem, int firstPageIndex);
  // Moves to the page, at once or with a snap of `snapDuration`.
  void ShowPage(int targetPageIndex, bool isImmediate);

  float PageWidth() const { return pageWidth; }
  bool IsSnapping() const { return tweener.IsActive(); }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  // Left and Right while it is shown and interactable.
  bool OnPage(int step) override;
  // Shows the page that holds the focused element.
  void Reveal(RectTransform& target) override;

  // Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
  static int RoundHalfToEven(float value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool HoldsPosition() const override { return tweener.IsActive(); }

 private:
  int CurrentPageIndex() const;

  ItemTemplate itemOrigin;
  float pageWidth = 0.0f;
  TweenHandle tweener;
  Subscription disposable;
  bool isFirstPageInitialized = false;
};

}  // namespace tw
