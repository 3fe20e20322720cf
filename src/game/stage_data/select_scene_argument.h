#pragma once

#include <optional>
#include <vector>

#include "game/stage_data/id_set.h"

namespace tw {

// The stage-select scene's name, for the rooms that open it without knowing its controller.
inline constexpr const char* SELECT_SCENE_NAME = "Select";

// How the stage-select scene opens.
struct SelectSceneArgument {
  // True: the group picker; false: the stage map.
  bool IsGroupView = true;
  // The stage to show; may be empty.
  std::optional<IdSet> TargetIdSet = IdSet::First();
  // Stages to show with the unlock animation.
  std::vector<IdSet> UnlockIdSets;

  bool operator==(const SelectSceneArgument&) const = default;
};

}  // namespace tw
