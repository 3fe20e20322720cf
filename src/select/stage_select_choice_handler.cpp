/*
 * Relays choices through two static subjects, built at first use and shared by all callers: the
 * Choose functions publish a value, and the OnChoose functions hand out the observable side to
 * subscribers.
 */
#include "select/stage_select_choice_handler.h"

namespace tw {

namespace {
Subject<int>& Groups() {
  static Subject<int> subject;
  return subject;
}
Subject<IdSet>& Stages() {
  static Subject<IdSet> subject;
  return subject;
}
}  // namespace

void StageSelectChoiceHandler::ChooseGroup(int groupId) {
  Groups().OnNext(groupId);
}

void StageSelectChoiceHandler::ChooseStage(IdSet idSet) {
  Stages().OnNext(idSet);
}

Observable<int> StageSelectChoiceHandler::OnChooseGroup() {
  return Groups().AsObservable();
}

Observable<IdSet> StageSelectChoiceHandler::OnChooseStage() {
  return Stages().AsObservable();
}

}  // namespace tw
