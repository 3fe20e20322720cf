#pragma once

#include <optional>
#include <string>

#include "game/model/puzzle_state.h"

namespace tw {

// The running stage and its position as the turn simulator sees them, read from the live
// models, so a search can start from wherever the player is.
namespace LivePuzzle {

// The fixed part of the running stage; nothing (with `error`) before a stage is set up or
// when the simulator cannot hold it.
std::optional<PuzzleStage> Stage(std::string& error);
// The position now: the body, the fusion block, each cutter's blade and lift's platform,
// and whether the stage is lost or cleared. Nothing without running models.
std::optional<PuzzleState> State(const PuzzleStage& stage);

}  // namespace LivePuzzle
}  // namespace tw
