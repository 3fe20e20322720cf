#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/select_scene_argument.h"

namespace tw {

class StageDataHolder;

// Takes the player back to stage select after a clear: the select scene starts loading
// when the clear begins, with the next stage as its target and the stages the clear has
// just unlocked, and takes over a while after the clear animation has ended.
class GameQuiter : public Component {
 public:
  // Seconds from Cleared until stage select may take over.
  static constexpr double ALLOW_CHANGE_SCENE_DELAY = 1.0;

  explicit GameQuiter(std::shared_ptr<const StageDataHolder> stageDataHolder);

  // What stage select receives after clearing `cleared`: the stage map around the next
  // main stage, with the successors of `cleared` that are not cleared yet.
  static SelectSceneArgument MakeClearArgument(IdSet cleared, const StageDataHolder* holder);

 protected:
  void Awake() override;

 private:
  void OnClear();
  void OnCleared();

  std::shared_ptr<const StageDataHolder> stageDataHolder;
};

}  // namespace tw
