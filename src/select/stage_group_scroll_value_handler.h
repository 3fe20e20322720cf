#pragma once

#include "engine/reactive/subject.h"

namespace tw {
class ScrollRect;
}

namespace tw {

// The group picker's scroll position as a fractional page number (0 on the first page, 1.5
// half way between the second and the third), so the 3-D unit behind the list follows it
// without knowing the list.
class StageGroupScrollValueHandler {
 public:
  StageGroupScrollValueHandler() = delete;

  // Follows `scrollRect` every frame and whenever its content changes size, until the scroll
  // view goes or the next Initialize.
  static void Initialize(ScrollRect* scrollRect, int pageCount);
  static void UpdateCurrentScrollValue(ScrollRect& scrollRect, int pageCount);
  // From the content's width and anchored x and the viewport's width; nothing while the
  // content has no width. Subscribers hear only changes.
  static void UpdateCurrentScrollValue(float contentWidth, float viewportWidth, float contentX,
                                       int pageCount);
  // Starts at 0.
  static ObservableProperty<float>& CurrentScrollValue();
};

}  // namespace tw
