#include "game/stage_data/cleared_stage_id_list.h"

#include <algorithm>
#include <map>
#include <string>

#include "common/services/prefs_list_manager.h"
#include "engine/platform/preference_store.h"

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

// Another process may have cleared stages in the same data folder since this one read the
// list: at a save, the file's elements that this list does not hold follow this list's own,
// in their order (an element this list holds n times covers n of the file's). A delete of
// the key (a clear of the record, a lock-all) is not merged: it wins.
std::string UnionOfLists(const std::string& mine, const std::string& file) {
  std::vector<std::string> merged = PrefsListManager::ConvertToStringList(mine);
  std::map<std::string, int> held;
  for (const std::string& element : merged) ++held[element];
  for (std::string& element : PrefsListManager::ConvertToStringList(file)) {
    if (held[element] > 0) {
      --held[element];
    } else {
      merged.push_back(std::move(element));
    }
  }
  return PrefsListManager::ConvertToString(merged);
}

// Loads before anything else touches the stored list, so memory and store stay in step.
std::vector<IdSet>& Loaded() {
  Cache& cache = State();
  if (!cache.loaded) {
    PreferenceStore::SetMergeRule(std::string(ClearedStageIdList::PREF_KEY_CLEARED_STAGE_ID),
                                  UnionOfLists);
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
