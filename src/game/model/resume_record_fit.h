#pragma once

#include <optional>
#include <string>

#include "game/stage_data/resume_record.h"
#include "game/stage_data/stage_data.h"

namespace tw {

// What keeps `record` from being played on `initialized` (the expanded definition of the
// stage being entered), or nothing when it fits: it names that stage, every move moves the
// body, only the last may lose the stage, none clears it, and the moves end where the record
// says. Played on the turn rules alone, so nothing of the game is touched.
std::optional<std::string> ResumeRecordMisfit(const ResumeRecord& record,
                                              const StageData& initialized);

}  // namespace tw
