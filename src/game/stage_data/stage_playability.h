#pragma once

#include <string>
#include <vector>

#include "game/stage_data/stage_data.h"

namespace tw {

// What keeps an authored stage from being played to its clear, one text per fault naming
// the field ("SpawnPos (1, 0, 0) holds a NormalBlock"); empty when nothing does. The game
// itself plays such stages as authored (small test stages need that); the checker and the
// content tests refuse them.
std::vector<std::string> UnplayableReasons(const StageData& authored);

}  // namespace tw
