#pragma once

#include <optional>

#include "common/services/scene_base.h"
#include "game/stage_data/select_scene_argument.h"

namespace tw {

// The stage-select scene's controller: it keeps the argument it opened with and says where
// the player is.
class SelectScene : public SceneBase<SelectScene, SelectSceneArgument> {
 public:
  static constexpr const char* SCENE_NAME = SELECT_SCENE_NAME;
  using Argument = SelectSceneArgument;

  // The argument the scene was started with; nothing before that.
  const std::optional<Argument>& StartedWith() const { return startedWith; }
  // The last argument any select scene was started with.
  static const std::optional<Argument>& LastArgument();

 protected:
  void OnStartScene(const Argument& argument) override;

 private:
  std::optional<Argument> startedWith;
};

}  // namespace tw
