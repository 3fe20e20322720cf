#include "game/stage_data/cleared_stage_id_list.h"

#include <algorithm>

#include "common/services/prefs_list_manager.h"

namespace tw {

namespace {

struct Cache {
  bool loaded = false;
  std::vector<IdSet> list;
};

Cache& State() {
  static Cache cache;
  return cache;
}

// Loads before anything else touches the stored list, so memory and store stay in step.
std::vector<IdSet>& Loaded() {
  Cache& cache = State();
  if (!cache.loaded) {
    cache.list.clear();
    for (int packed : PrefsListManager::GetIntList(ClearedStageIdList::PREF_KEY_CLEARED_STAGE_ID)) {
      cache.list.push_back(IdSet::ToIdSet(packed));
    }
    cache.loaded = true;
  }
  return cache.list;
}

}  // namespace

const std::vector<IdSet>& ClearedStageIdList::Get() {
  return Loaded();
}

void ClearedStageIdList::Add(IdSet idSet) {
  Loaded().push_back(idSet);
  PrefsListManager::AddIntToList(PREF_KEY_CLEARED_STAGE_ID, idSet.ToInt());
}

bool ClearedStageIdList::Contains(IdSet idSet) {
  const auto& list = Loaded();
  return std::find(list.begin(), list.end(), idSet) != list.end();
}

int ClearedStageIdList::Count(int groupId) {
  const auto& list = Loaded();
  return static_cast<int>(std::count_if(list.begin(), list.end(),
                                        [&](const IdSet& id) { return id.groupId == groupId; }));
}

void ClearedStageIdList::Clear() {
  DropCache();
  PrefsListManager::DeleteKeyInt(PREF_KEY_CLEARED_STAGE_ID);
}

void ClearedStageIdList::DropCache() {
  Cache& cache = State();
  cache.loaded = false;
  cache.list.clear();
}

}  // namespace tw
