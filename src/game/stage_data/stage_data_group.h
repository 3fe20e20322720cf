#pragma once

#include <vector>

#include "game/stage_data/stage_data.h"

namespace tw {

// One group of the stage catalogue: its number and its stages, main and sub-stages mixed,
// in authored order.
struct StageDataGroup {
  int id = 0;
  std::vector<StageData> stageDataList;
};

}  // namespace tw
