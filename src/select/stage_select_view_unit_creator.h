#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "game/stage_data/id_set.h"

namespace tw {

struct StageDataGroup;
class StageSelectItemView;
class StageSelectViewFactory;

// Builds one showing of the stage map from a group: a button per stage, then a link from
// each stage to the one it hangs from.
class StageSelectViewUnitCreator {
 public:
  using ItemViewMap = std::unordered_map<IdSet, StageSelectItemView*>;

  StageSelectViewUnitCreator() = delete;

  static ItemViewMap CreateStageSelectItemViews(
      const StageDataGroup& stageDataGroup, const std::vector<IdSet>& unlockAnimIdSets,
      StageSelectViewFactory& factory, float scrollContentWidth,
      const std::function<void(IdSet)>& onSelectButtonAction);
  static void CreateStageSelectLinkViews(const ItemViewMap& itemViews,
                                         const StageDataGroup& stageDataGroup,
                                         const std::vector<IdSet>& unlockAnimIdSets,
                                         StageSelectViewFactory& factory);
};

}  // namespace tw
