/*
 * Keeps a row of dots in step with PageScrollHandler: the count decides how many are switched on,
 * the index where the active one stands among its siblings. SetCount first switches the whole row
 * off, then turns on or creates the dots it needs.
 */
#include "common/kit/page_scroll_dot_view.h"

#include "common/kit/page_scroll_handler.h"
#include "engine/scene/scene_object.h"

namespace tw {

PageScrollDotView::PageScrollDotView(DotTemplate activeDotOrigin, DotTemplate inactiveDotOrigin)
    : activeDotOrigin(std::move(activeDotOrigin)),
      inactiveDotOrigin(std::move(inactiveDotOrigin)) {}

void PageScrollDotView::Awake() {
  // The count is followed first, because SetPageDot does nothing until an active dot exists.
  PageScrollHandler::CurrentPageCount()
      .Subscribe([this](const int& count) { SetCount(count); })
      .AddTo(*this);
  PageScrollHandler::CurrentPageIndex()
      .Subscribe([this](const int& index) { SetPageDot(index); })
      .AddTo(*this);
}

void PageScrollDotView::SetCount(int count) {
  Clear();
  if (count <= 0) return;
  CreateActiveDot();
  // Starts at 1 because the active dot stands for one page: 4 pages take three inactive dots.
  for (int i = 1; i < count; ++i) CreateInactiveDot();
}

void PageScrollDotView::Clear() {
  if (SceneObject* dot = activeDot.Get()) dot->SetActive(false);
  for (const Ref<SceneObject>& ref : inactiveDots) {
    if (SceneObject* dot = ref.Get()) dot->SetActive(false);
  }
}

void PageScrollDotView::CreateActiveDot() {
  if (SceneObject* dot = activeDot.Get()) {
    dot->SetActive(true);
    return;
  }
  if (activeDotOrigin) activeDot = &activeDotOrigin(GetTransform());
}

void PageScrollDotView::CreateInactiveDot() {
  for (const Ref<SceneObject>& ref : inactiveDots) {
    SceneObject* dot = ref.Get();
    // A dot that is off is free for reuse; a new one is made only when none is left.
    if (dot && !dot->ActiveSelf()) {
      dot->SetActive(true);
      return;
    }
  }
  if (inactiveDotOrigin) inactiveDots.emplace_back(&inactiveDotOrigin(GetTransform()));
}

void PageScrollDotView::SetPageDot(int pageIdx) {
  if (SceneObject* dot = activeDot.Get()) dot->GetTransform().SetSiblingIndex(pageIdx);
}

}  // namespace tw
