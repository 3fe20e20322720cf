/*
 * Searches one group's stages and steps between neighbours by arithmetic on the stage and
 * sub-stage numbers. The neighbour queries go through GetStageData, so a gap in the numbering ends
 * the chain.
 */
#include "game/stage_data/stage_data_group.h"

namespace tw {

std::vector<IdSet> StageDataGroup::IdSets() const {
  std::vector<IdSet> out;
  out.reserve(stageDataList.size());
  for (const StageData& s : stageDataList) out.push_back(s.idSet);
  return out;
}

const StageData* StageDataGroup::GetStageData(int stageId, int subStageId) const {
  for (const StageData& s : stageDataList) {
    if (s.idSet.stageId == stageId && s.idSet.subStageId == subStageId) return &s;
  }
  return nullptr;
}

StageData* StageDataGroup::GetStageData(int stageId, int subStageId) {
  return const_cast<StageData*>(std::as_const(*this).GetStageData(stageId, subStageId));
}

const StageData* StageDataGroup::BeforeStageData(IdSet idSet) const {
  if (idSet.subStageId >= 1) return GetStageData(idSet.stageId, idSet.subStageId - 1);
  // For the first main stage the lookup finds no entry and gives null.
  return GetStageData(idSet.stageId - 1, 0);
}

std::vector<const StageData*> StageDataGroup::AfterStageData(IdSet idSet) const {
  std::vector<const StageData*> out;
  // Stage 2, sub-stage 0 asks for (3, 0) and then (2, 1); stage 2, sub-stage 1 asks only for (2,
  // 2).
  if (idSet.subStageId == 0) {
    if (const StageData* next = GetStageData(idSet.stageId + 1, 0)) out.push_back(next);
  }
  if (const StageData* sub = GetStageData(idSet.stageId, idSet.subStageId + 1)) {
    out.push_back(sub);
  }
  return out;
}

}  // namespace tw
