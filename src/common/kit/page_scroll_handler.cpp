#include "common/kit/page_scroll_handler.h"

#include <memory>

namespace tw {

namespace {

struct Hub {
  ObservableProperty<int> currentPageCount{0};
  ObservableProperty<int> currentPageIndex{0, ObservableProperty<int>::Notify::Every};
};

// Never freed: views that go away while the process shuts down still unsubscribe from it.
std::unique_ptr<Hub>& State() {
  static auto* hub = new std::unique_ptr<Hub>(std::make_unique<Hub>());
  return *hub;
}

}  // namespace

ReadOnlyProperty<int> PageScrollHandler::CurrentPageCount() {
  return ReadOnlyProperty<int>(State()->currentPageCount);
}

ReadOnlyProperty<int> PageScrollHandler::CurrentPageIndex() {
  return ReadOnlyProperty<int>(State()->currentPageIndex);
}

void PageScrollHandler::Initialize(int pageCount, int firstPageIndex) {
  State()->currentPageCount.Set(pageCount);
  ChangePage(firstPageIndex);
}

void PageScrollHandler::ChangePage(int pageIndex) {
  // Not std::clamp: with no pages the upper bound is below the lower one, and a negative
  // index still becomes 0 while 0 and above become -1.
  const int last = State()->currentPageCount.Value() - 1;
  if (pageIndex < 0) {
    pageIndex = 0;
  } else if (pageIndex > last) {
    pageIndex = last;
  }
  State()->currentPageIndex.Set(pageIndex);
}

void PageScrollHandler::StepPage(int step) {
  ChangePage(State()->currentPageIndex.Value() + step);
}

void PageScrollHandler::ResetForTests() {
  State() = std::make_unique<Hub>();
}

}  // namespace tw
