#pragma once

#include <optional>
#include <vector>

#include "common/services/scene_base.h"
#include "game/stage_data/id_set.h"

namespace tw {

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

// The stage-select scene's controller. Until the select screens exist it only says where
// the player is.
class SelectScene : public SceneBase<SelectScene, SelectSceneArgument> {
 public:
  using Argument = SelectSceneArgument;

  // The argument the scene was started with; nothing before that.
  const std::optional<Argument>& StartedWith() const { return startedWith; }
  // The last argument any select scene was started with (tests, the placeholder screen).
  static const std::optional<Argument>& LastArgument();

 protected:
  void OnStartScene(const Argument& argument) override;

 private:
  std::optional<Argument> startedWith;
};

}  // namespace tw
