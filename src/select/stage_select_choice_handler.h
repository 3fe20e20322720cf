#pragma once

#include "engine/reactive/subject.h"
#include "game/stage_data/id_set.h"

namespace tw {

// What the player chose on the stage-select screens: a group on the picker, a stage on the
// map.
class StageSelectChoiceHandler {
 public:
  StageSelectChoiceHandler() = delete;

  static void ChooseGroup(int groupId);
  static void ChooseStage(IdSet idSet);
  static Observable<int> OnChooseGroup();
  static Observable<IdSet> OnChooseStage();
};

}  // namespace tw
