#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/stage_data/stage_color_data_holder.h"
#include "game/stage_data/stage_data_group.h"

namespace tw {

struct StageCatalogueData;

// The catalogue of every stage, by group: lookups, play order, the recommended stage and
// which stages a clear unlocks. Read-only while the game runs (the loader copies what it
// plays).
class StageDataHolder {
 public:
  StageDataHolder() = default;
  StageDataHolder(std::vector<StageDataGroup> groups,
                  std::shared_ptr<const StageColorDataHolder> colorHolder)
      : stageColorDataHolder(std::move(colorHolder)), stageDataGroups(std::move(groups)) {}

  const std::vector<StageDataGroup>& StageDataGroups() const { return stageDataGroups; }
  const std::shared_ptr<const StageColorDataHolder>& ColorDataHolder() const {
    return stageColorDataHolder;
  }

  // The first group with that number, or null.
  const StageDataGroup* GetGroup(int groupId) const;
  // The authored definition, or null. A found one gets its colour set attached (null when
  // the colour catalogue has none for it).
  const StageData* GetStageData(IdSet idSet);
  // Every stage of every group, ascending by ToInt.
  std::vector<IdSet> GetAllIdSets() const;
  // The earliest uncleared main stage in play order (of `targetGroupId` when given), then
  // the sub-stages by depth; the first of all when everything is cleared. Nothing only for
  // an empty catalogue or a group without stages.
  std::optional<IdSet> GetRecommendIdSet(std::optional<int> targetGroupId = std::nullopt) const;
  // What clearing `clearedIdSet` unlocks, in order: the next main stage, the next sub-stage.
  std::vector<IdSet> GetUnlockableIdSets(IdSet clearedIdSet) const;
  // Authoring: replaces the stage with an equal identifier in its group, or appends it.
  // Logs "Groupが見つかりません: {0}" and changes nothing without such a group.
  void UpdateStageData(const StageData& stageData);

 private:
  std::shared_ptr<const StageColorDataHolder> stageColorDataHolder;
  std::vector<StageDataGroup> stageDataGroups;
};

// Both catalogues from a file read by LoadStageCatalogue.
struct StageCatalogue {
  std::shared_ptr<StageDataHolder> stages;
  std::shared_ptr<const StageColorDataHolder> colors;

  static StageCatalogue FromData(StageCatalogueData data);
  // Nothing, with the loader's message in `error`, for a file that breaks the format.
  static std::optional<StageCatalogue> Load(const std::filesystem::path& path, std::string& error);
};

}  // namespace tw
