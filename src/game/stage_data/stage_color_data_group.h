#pragma once

#include <vector>

#include "game/stage_data/stage_color_data.h"

namespace tw {

// The colour sets of one group, in authored order.
struct StageColorDataGroup {
  int id = 0;
  std::vector<StageColorData> stageColorDataList;
};

}  // namespace tw
