#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_event.h"

namespace tw {

class RectTransform;
class SceneObject;
class Transform;

// The group picker's row of full-width pages: dragged by the pointer, it snaps to the
// nearest page on release (a quick flick turns one page); paged by keys through ChangePage.
// Publishes its position to StageGroupScrollValueHandler every frame.
class StageGroupPageRow : public Component,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
 public:
  using PageTemplate = std::function<SceneObject&(Transform& parent)>;
  static constexpr float FAST_DRAG_DELTA_THRESHOLD = 35.0f;
  static constexpr double SNAP_DURATION = 0.1;

  StageGroupPageRow(RectTransform* viewport, RectTransform* content, PageTemplate itemOrigin);

  std::function<void(int)> OnShowPage;

  // Rebuilds `count` pages and shows `firstPageIndex` at once.
  void Initialize(int count, const std::function<void(int, SceneObject&)>& onCreateItem,
                  int firstPageIndex);
  void ShowPage(int pageIndex, bool isImmediate);
  // Clamped to the pages there are.
  void ChangePage(int pageIndex);
  int CurrentPageIndex() const { return currentPageIndex; }
  int PageCount() const { return pageCount; }
  float PageWidth() const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
  PageTemplate itemOrigin;
  TweenHandle tweener;
  int pageCount = 0;
  int currentPageIndex = 0;
};

}  // namespace tw
