/*
 * Looks up background colour sets in two steps: the group by its number, then an entry inside it.
 * Lookups of single sets hand out shared copies, so a later UpdateStageColorData leaves sets
 * already handed out unchanged.
 */
#include "game/stage_data/stage_color_data_holder.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace tw {

const StageColorDataGroup* StageColorDataHolder::GetGroup(int groupId) const {
  for (const StageColorDataGroup& g : stageColorGroups) {
    if (g.id == groupId) return &g;
  }
  return nullptr;
}

std::shared_ptr<const StageColorData> StageColorDataHolder::GetStageColorData(IdSet idSet) const {
  const StageColorDataGroup* group = GetGroup(idSet.groupId);
  if (!group) return nullptr;
  const StageColorData* data = group->GetStageColorData(idSet.stageId, idSet.subStageId);
  return data ? std::make_shared<const StageColorData>(*data) : nullptr;
}

std::shared_ptr<const StageColorData> StageColorDataHolder::GetDefaultColorData(int groupId) const {
  const StageColorDataGroup* group = GetGroup(groupId);
  if (!group || group->stageColorDataList.empty()) return nullptr;
  return std::make_shared<const StageColorData>(group->stageColorDataList.front());
}

void StageColorDataHolder::UpdateStageColorData(const StageColorData& data) {
  // The cast is allowed because this method runs on a non-const holder, whose groups are not const
  // either.
  StageColorDataGroup* group = const_cast<StageColorDataGroup*>(GetGroup(data.idSet.groupId));
  if (!group) {
    Log::Error(fmt::format("Groupが見つかりません: {0}", data.idSet.ToString()));
    return;
  }
  for (StageColorData& entry : group->stageColorDataList) {
    if (entry.idSet == data.idSet) {
      // The first equal entry is replaced and the search ends; a later duplicate keeps its old
      // colours.
      entry = data;
      return;
    }
  }
  group->stageColorDataList.push_back(data);
}

}  // namespace tw
