/*
 * Passes each controller action from its publishing method to the subscribers of the matching
 * observable, through one Subject per action that both sides share.
 */
#include "common/kit/pad_actions.h"

namespace tw {

namespace {
// Count is no action but the size of the subject array, so it has to stay last.
enum class Action { Confirm, Back, OpenSettings, Count };
Subject<Unit>& SubjectOf(Action action) {
  static Subject<Unit> subjects[static_cast<int>(Action::Count)];
  return subjects[static_cast<int>(action)];
}
}  // namespace

Observable<Unit> PadActions::ConfirmObservable() {
  return SubjectOf(Action::Confirm).AsObservable();
}

Observable<Unit> PadActions::BackObservable() {
  return SubjectOf(Action::Back).AsObservable();
}

Observable<Unit> PadActions::OpenSettingsObservable() {
  return SubjectOf(Action::OpenSettings).AsObservable();
}

void PadActions::Confirm() {
  SubjectOf(Action::Confirm).OnNext();
}

void PadActions::Back() {
  SubjectOf(Action::Back).OnNext();
}

void PadActions::OpenSettings() {
  SubjectOf(Action::OpenSettings).OnNext();
}

}  // namespace tw
