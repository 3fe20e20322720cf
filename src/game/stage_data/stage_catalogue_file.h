#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/stage_data/stage_color_data_group.h"
#include "game/stage_data/stage_data_group.h"

namespace tw {

// Both catalogues as authored, groups and entries in file order.
struct StageCatalogueData {
  std::vector<StageDataGroup> stageDataGroups;
  std::vector<StageColorDataGroup> stageColorGroups;
};

// The most authored cells one stage may have (32 x 32 x 32): a build is linear in the cells,
// so a 30 x 30 x 30 stage plays, while a hostile file cannot ask for a build that stalls the
// game for seconds (bench/stage_build_bench.cpp builds the largest one).
constexpr int MAX_STAGE_CELLS = 32 * 32 * 32;

// Reads a stage catalogue file. A file that breaks the format is refused as a whole: the
// result is empty and `error` holds one message naming the file, the stage and the field,
// e.g. "stages.json: stage 2-3: BlockList has 10 entries, Size needs 12".
std::optional<StageCatalogueData> LoadStageCatalogue(const std::filesystem::path& path,
                                                     std::string& error);
// The same for text already in memory; `fileName` is used in the message.
std::optional<StageCatalogueData> ParseStageCatalogue(std::string_view text,
                                                      std::string_view fileName,
                                                      std::string& error);

}  // namespace tw
