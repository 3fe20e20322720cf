#pragma once

#include <cstddef>
#include <string>

#include "game/stage_data/stage_catalogue_file.h"

namespace tw::solver {

// The difficulty table of a catalogue in Markdown: one row per stage with its optimal
// length, reachable states, traps, near-shortest clears, what the shortest solution uses
// and what the stage cannot be cleared without; then a summary per group. `ok` turns false
// when a stage does not solve or its decoration changes the puzzle.
std::string DifficultyReport(const StageCatalogueData& catalogue, const std::string& file,
                             std::size_t maxStates, bool& ok);

}  // namespace tw::solver
