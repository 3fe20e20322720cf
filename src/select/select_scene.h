#pragma once

#include <optional>

#include "common/services/scene_base.h"
#include "engine/scene/ref.h"
#include "game/stage_data/select_scene_argument.h"

namespace tw {

class StageSelectCanvas;

// The stage-select scene's controller: opens the screens as the argument asks and asks for a
// store review once the player has got far enough.
class SelectScene : public SceneBase<SelectScene, SelectSceneArgument> {
 public:
  static constexpr const char* SCENE_NAME = SELECT_SCENE_NAME;
  using Argument = SelectSceneArgument;
  // Cleared stages of group 2 after which the review is asked for.
  static constexpr int REVIEW_GROUP_ID = 2;
  static constexpr int REVIEW_CLEARED_COUNT = 3;

  explicit SelectScene(StageSelectCanvas* selectCanvas = nullptr);

  static void CheckStoreReview();
  StageSelectCanvas* SelectCanvas() const { return selectCanvas.Get(); }

  // The argument the scene was started with; nothing before that.
  const std::optional<Argument>& StartedWith() const { return startedWith; }
  // The last argument any select scene was started with.
  static const std::optional<Argument>& LastArgument();

 protected:
  void OnStartScene(const Argument& argument) override;

 private:
  Ref<StageSelectCanvas> selectCanvas;
  std::optional<Argument> startedWith;
};

}  // namespace tw
