/*
 * Answers catalogue questions by scanning the groups: finding a stage, listing identifiers in play
 * order, recommending a stage and naming what a clear unlocks. StageCatalogue builds both holders
 * from parsed data, colours first, because the stage holder shares the colour holder and asks it
 * for a set whenever GetStageData finds a stage.
 */
#include "game/stage_data/stage_data_holder.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_catalogue_file.h"

namespace tw {

const StageDataGroup* StageDataHolder::GetGroup(int groupId) const {
  for (const StageDataGroup& g : stageDataGroups) {
    if (g.id == groupId) return &g;
  }
  return nullptr;
}

const StageData* StageDataHolder::GetStageData(IdSet idSet) {
  StageDataGroup* group = const_cast<StageDataGroup*>(GetGroup(idSet.groupId));
  if (!group) return nullptr;
  StageData* data = group->GetStageData(idSet.stageId, idSet.subStageId);
  if (!data) return nullptr;
  // Writes into the catalogue's own entry, which is why this lookup is not const. Each call
  // replaces the pointer attached by the call before.
  data->ColorData = stageColorDataHolder ? stageColorDataHolder->GetStageColorData(idSet) : nullptr;
  return data;
}

std::vector<IdSet> StageDataHolder::GetAllIdSets() const {
  std::vector<IdSet> out;
  for (const StageDataGroup& g : stageDataGroups) {
    for (const StageData& s : g.stageDataList) out.push_back(s.idSet);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const IdSet& a, const IdSet& b) { return a.ToInt() < b.ToInt(); });
  return out;
}

std::optional<IdSet> StageDataHolder::GetRecommendIdSet(std::optional<int> targetGroupId) const {
  std::vector<IdSet> ids = GetAllIdSets();
  if (targetGroupId) {
    std::erase_if(ids, [&](const IdSet& id) { return id.groupId != *targetGroupId; });
  }
  // The sort must be stable so that equal sub-stage numbers keep the ToInt order of GetAllIdSets.
  // Given 1-0, 1-1, 2-0 in that order, the result is 1-0, 2-0, 1-1.
  std::stable_sort(ids.begin(), ids.end(),
                   [](const IdSet& a, const IdSet& b) { return a.subStageId < b.subStageId; });
  for (const IdSet& id : ids) {
    if (!ClearedStageIdList::Contains(id)) return id;
  }
  if (ids.empty()) return std::nullopt;
  // Reached only when every candidate is cleared.
  return ids.front();
}

std::vector<IdSet> StageDataHolder::GetUnlockableIdSets(IdSet clearedIdSet) const {
  std::vector<IdSet> out;
  const StageDataGroup* group = GetGroup(clearedIdSet.groupId);
  if (!group) return out;
  // Stages that are already cleared are not filtered out here.
  for (const StageData* s : group->AfterStageData(clearedIdSet)) out.push_back(s->idSet);
  return out;
}

void StageDataHolder::UpdateStageData(const StageData& stageData) {
  StageDataGroup* group = const_cast<StageDataGroup*>(GetGroup(stageData.idSet.groupId));
  if (!group) {
    Log::Error(fmt::format("Groupが見つかりません: {0}", stageData.idSet.ToString()));
    return;
  }
  for (StageData& entry : group->stageDataList) {
    if (entry.idSet == stageData.idSet) {
      entry = stageData;
      return;
    }
  }
  // Growing the list can move its entries, so pointers from earlier GetStageData calls on this
  // group may no longer be valid.
  group->stageDataList.push_back(stageData);
}

StageCatalogue StageCatalogue::FromData(StageCatalogueData data) {
  StageCatalogue catalogue;
  catalogue.colors = std::make_shared<const StageColorDataHolder>(std::move(data.stageColorGroups));
  catalogue.stages =
      std::make_shared<StageDataHolder>(std::move(data.stageDataGroups), catalogue.colors);
  return catalogue;
}

std::optional<StageCatalogue> StageCatalogue::Load(const std::filesystem::path& path,
                                                   std::string& error) {
  std::optional<StageCatalogueData> data = LoadStageCatalogue(path, error);
  if (!data) return std::nullopt;
  return FromData(std::move(*data));
}

}  // namespace tw
