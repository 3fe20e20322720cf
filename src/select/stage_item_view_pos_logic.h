#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_data.h"

namespace tw {

// Where each stage button of the stage map sits in the scroll content (anchored at the
// content's top centre, y down is negative): main stages in one column down the middle, the
// sub-stages of a main stage hanging beside it, right and left by turns.
class StageItemViewPosLogic {
 public:
  static constexpr float ROW_PITCH = 280.0f;
  static constexpr float FIRST_ROW_OFFSET = 360.0f;
  static constexpr float SUB_COLUMN_INSET = 200.0f;
  static constexpr float BOTTOM_MARGIN = 480.0f;

  StageItemViewPosLogic() = delete;

  static glm::vec2 GetItemViewPos(IdSet targetIdSet, const std::vector<StageData>& stageDataList,
                                  float contentWidth);
  static float GetItemViewPosX(IdSet targetIdSet, const std::vector<StageData>& stageDataList,
                               float contentWidth);
  static float GetItemViewPosY(IdSet targetIdSet);
  // Room for every button and a margin below the lowest.
  static float GetScrollContentHeight(const std::vector<IdSet>& targetIdSets);
};

}  // namespace tw
