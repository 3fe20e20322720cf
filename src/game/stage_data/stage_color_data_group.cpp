/*
 * Finds a colour set by linear scan, comparing the stage and sub-stage numbers but not the group
 * number.
 */
#include "game/stage_data/stage_color_data_group.h"

namespace tw {

const StageColorData* StageColorDataGroup::GetStageColorData(int stageId, int subStageId) const {
  for (const StageColorData& c : stageColorDataList) {
    if (c.idSet.stageId == stageId && c.idSet.subStageId == subStageId) return &c;
  }
  return nullptr;
}

}  // namespace tw
