#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_catalogue_file.h"

namespace tw::solver {

// The stages as they are drawn by hand: one picture per layer, bottom layer first, rows
// along z and characters along x.
//
//   '.' empty      '#' plain block   '=' plain block, second look   'F' fusion block
//   'G' goal       'S' spine         'L' lift                       'P' spawn (empty)
//   '>' '<' 'v' '^' cutter with its blade towards +x, -x, +z, -z
//   decoration: 'o' ball, 'x' cube frame, 'X' small turning cube frame, '+' rail corner,
//   '|' rail along z, '-' rail along x
//
// See tools/solver/README.md for the whole file format.
struct StageSource {
  StageCatalogueData catalogue;      // AnswerInputs left empty
  std::map<int, std::string> notes;  // IdSet::ToInt -> its name and what it teaches
};

std::optional<StageSource> LoadStageSource(const std::filesystem::path& path, std::string& error);
std::optional<StageSource> ParseStageSource(std::string_view text, std::string_view fileName,
                                            std::string& error);

// The catalogue file as the game reads it.
std::string WriteStageCatalogue(const StageCatalogueData& catalogue);

}  // namespace tw::solver
