#pragma once

#include <string_view>
#include <vector>

#include "game/stage_data/id_set.h"

namespace tw {

// The stages cleared on this device, oldest first, kept in the preferences as the int list
// of their packed identifiers.
class ClearedStageIdList {
 public:
  static constexpr std::string_view PREF_KEY_CLEARED_STAGE_ID = "CLEARED_STAGE_ID";

  // The list itself (not a copy), loaded at first use; callers only read it.
  static const std::vector<IdSet>& Get();
  // Appends and saves at once; an entry already there is added again.
  static void Add(IdSet idSet);
  static bool Contains(IdSet idSet);
  // Entries of the group, an entry recorded twice counting twice.
  static int Count(int groupId);
  // Forgets every cleared stage, in memory and in the preferences.
  static void Clear();
  // Forgets the loaded list only; the next use reads the preferences again (a restart in tests).
  static void DropCache();
};

}  // namespace tw
