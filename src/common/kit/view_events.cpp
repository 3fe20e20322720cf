/*
 * Sends view changes through one subject shared by the whole process and created at the first
 * publish or subscription.
 */
#include "common/kit/view_events.h"

namespace tw {

namespace {
Subject<ViewEvents::Change>& Changes() {
  static Subject<ViewEvents::Change> subject;
  return subject;
}
}  // namespace

Observable<ViewEvents::Change> ViewEvents::OnChange() {
  return Changes().AsObservable();
}

void ViewEvents::Publish(const std::string& name, bool shown) {
  Changes().OnNext(Change{name, shown});
}

}  // namespace tw
