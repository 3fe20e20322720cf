#pragma once

#include <memory>
#include <vector>

#include "game/stage_data/stage_color_data_group.h"

namespace tw {

// The catalogue of background colour sets, by group. Read-only while the game runs.
class StageColorDataHolder {
 public:
  StageColorDataHolder() = default;
  explicit StageColorDataHolder(std::vector<StageColorDataGroup> groups)
      : stageColorGroups(std::move(groups)) {}

  const std::vector<StageColorDataGroup>& StageColorDataGroups() const { return stageColorGroups; }

  // The first colour group with that number, or null.
  const StageColorDataGroup* GetGroup(int groupId) const;
  // The colour set of the stage, or null when its group or its set is missing. A copy: a
  // stage definition keeps it for as long as it lives.
  std::shared_ptr<const StageColorData> GetStageColorData(IdSet idSet) const;
  // The first colour set of the group, or null when the group is missing or empty.
  std::shared_ptr<const StageColorData> GetDefaultColorData(int groupId) const;
  // Authoring: replaces the set with an equal identifier in its group, or appends it.
  // Logs "Groupが見つかりません: {0}" and changes nothing without such a group.
  void UpdateStageColorData(const StageColorData& data);

 private:
  std::vector<StageColorDataGroup> stageColorGroups;
};

}  // namespace tw
