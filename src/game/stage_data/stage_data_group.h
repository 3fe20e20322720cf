#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_data.h"

namespace tw {

// One group of the stage catalogue: its number and its stages, main and sub-stages mixed,
// in authored order.
struct StageDataGroup {
  int id = 0;
  std::vector<StageData> stageDataList;

  int Id() const { return id; }
  const std::vector<StageData>& StageDataList() const { return stageDataList; }
  // The identifiers of the group's stages, in list order.
  std::vector<IdSet> IdSets() const;

  // The first stage in list order with that stage and sub-stage number, or null.
  const StageData* GetStageData(int stageId, int subStageId) const;
  StageData* GetStageData(int stageId, int subStageId);
  // The stage the stage map hangs `idSet` from: the previous sub-stage (sub-stage 1 hangs
  // from its main stage), or for a main stage the previous main stage; null for the first.
  const StageData* BeforeStageData(IdSet idSet) const;
  // The stages directly after `idSet`: for a main stage the next main stage first, then
  // always the next sub-stage; those that exist.
  std::vector<const StageData*> AfterStageData(IdSet idSet) const;
};

}  // namespace tw
