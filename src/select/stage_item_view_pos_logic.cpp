/*
 * Works out where stage buttons sit on the map and how tall the content must be to hold them. The
 * column depends on which stages in the list have sub-stages, the row only on the ids. The height
 * is built from the same row formula, so the two stay in step.
 */
#include "select/stage_item_view_pos_logic.h"

#include <algorithm>

namespace tw {

glm::vec2 StageItemViewPosLogic::GetItemViewPos(IdSet targetIdSet,
                                                const std::vector<StageData>& stageDataList,
                                                float contentWidth) {
  return {GetItemViewPosX(targetIdSet, stageDataList, contentWidth), GetItemViewPosY(targetIdSet)};
}

float StageItemViewPosLogic::GetItemViewPosX(IdSet targetIdSet,
                                             const std::vector<StageData>& stageDataList,
                                             float contentWidth) {
  if (targetIdSet.subStageId == 0) return 0.0f;
  std::vector<int> withSubStages;
  for (const StageData& data : stageDataList) {
    if (data.idSet.subStageId > 0) withSubStages.push_back(data.idSet.stageId);
  }
  std::sort(withSubStages.begin(), withSubStages.end());
  // Removing duplicates needs the sorted order; a stage with three sub-stages must count once, or
  // the sides would stop alternating.
  withSubStages.erase(std::unique(withSubStages.begin(), withSubStages.end()), withSubStages.end());
  const auto found = std::find(withSubStages.begin(), withSubStages.end(), targetIdSet.stageId);
  const auto index = found - withSubStages.begin();
  const float side = contentWidth * 0.5f - SUB_COLUMN_INSET;
  // If stages 2, 5 and 7 have sub-stages, theirs go right, left and right. At width 1080 that is
  // 340 or -340.
  return index % 2 == 0 ? side : -side;
}

float StageItemViewPosLogic::GetItemViewPosY(IdSet targetIdSet) {
  // A first sub-stage is level with its main stage; each further one a row lower.
  return -(ROW_PITCH * static_cast<float>(targetIdSet.stageId) + FIRST_ROW_OFFSET) -
         std::max(0.0f, ROW_PITCH * static_cast<float>(targetIdSet.subStageId - 1));
}

float StageItemViewPosLogic::GetScrollContentHeight(const std::vector<IdSet>& targetIdSets) {
  float lowest = 0.0f;
  for (const IdSet& id : targetIdSets) lowest = std::min(lowest, GetItemViewPosY(id));
  // A lowest button at -1200 gives 1680; an empty list gives just the margin.
  return BOTTOM_MARGIN - lowest;
}

}  // namespace tw
