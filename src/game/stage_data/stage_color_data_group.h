#pragma once

#include <vector>

#include "game/stage_data/stage_color_data.h"

namespace tw {

// The colour sets of one group, in authored order.
struct StageColorDataGroup {
  int id = 0;
  std::vector<StageColorData> stageColorDataList;

  int Id() const { return id; }
  const std::vector<StageColorData>& StageColorDataList() const { return stageColorDataList; }
  // The first colour set with that stage and sub-stage number, or null.
  const StageColorData* GetStageColorData(int stageId, int subStageId) const;
};

}  // namespace tw
