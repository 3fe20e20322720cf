#pragma once

#include "engine/reactive/subject.h"

namespace tw {

// The page index and page count of the one live paged scroll view. The scroll view, its
// dots and its buttons each follow these and change pages only through ChangePage, so any
// of them may be missing. The values outlive scenes; each Initialize resets them.
class PageScrollHandler {
 public:
  PageScrollHandler() = delete;

  static ReadOnlyProperty<int> CurrentPageCount();
  // Tells its subscribers on every change of page, also to the page already shown.
  static ReadOnlyProperty<int> CurrentPageIndex();

  // Sets the count (subscribers hear of it only when it changed), then ChangePage.
  static void Initialize(int pageCount, int firstPageIndex);
  // Clamps into 0..count - 1 (-1 with no pages) and shows that page.
  static void ChangePage(int pageIndex);
  // The page `step` pages on from the current one: the keys and buttons that page.
  static void StepPage(int step);

  // Both values back to 0, every subscription dropped.
  static void ResetForTests();
};

}  // namespace tw
