#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_catalogue_file.h"

namespace tw::solver {

// The stages as they are drawn by hand, each as a stage picture (game/stage_data/
// stage_picture.h) with its colours and camera. See tools/solver/README.md for the whole
// file format.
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
