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

// The most authored cells one stage may have: the largest such stage builds well within a
// second (bench/stage_build_bench.cpp), and a frame must not stall longer on any file.
constexpr int MAX_STAGE_CELLS = 2048;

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
