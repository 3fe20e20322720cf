/*
 * Turns presses of the two buttons into page steps and shows or hides the buttons to suit the
 * page. A press only changes the shared index in PageScrollHandler; the subscriptions made in
 * Awake bring the result back to ReloadActive.
 */
#include "common/kit/page_scroll_buttons.h"

#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_handler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

namespace tw {

PageScrollButtons::PageScrollButtons(Button* prevPageButton, Button* nextPageButton)
    : prevPageButton(prevPageButton), nextPageButton(nextPageButton) {}

void PageScrollButtons::Awake() {
  // Forced: paging through quickly must not wait out the guard against repeated presses.
  ButtonExtensions::OnClickForce(prevPageButton.Get(), [] { PageScrollHandler::StepPage(-1); });
  ButtonExtensions::OnClickForce(nextPageButton.Get(), [] { PageScrollHandler::StepPage(1); });
  PageScrollHandler::CurrentPageIndex()
      .Subscribe([this](const int& index) { ReloadActive(index); })
      .AddTo(*this);
  // Initialize sets the count before the index, so an old index may be judged here against the new
  // count until the index follows.
  PageScrollHandler::CurrentPageCount()
      .SubscribeChanges(
          [this](const int&) { ReloadActive(PageScrollHandler::CurrentPageIndex().Value()); })
      .AddTo(*this);
}

void PageScrollButtons::ReloadActive(int pageIndex) {
  const int count = PageScrollHandler::CurrentPageCount().Value();
  if (Button* prev = prevPageButton.Get()) prev->Object().SetActive(pageIndex > 0);
  // With 3 pages, next shows on 0 and 1, previous on 1 and 2.
  if (Button* next = nextPageButton.Get()) next->Object().SetActive(pageIndex < count - 1);
}

}  // namespace tw
