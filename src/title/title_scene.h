#pragma once

#include "common/services/scene_base.h"

namespace tw {

// The title scene's controller. The title's components start by themselves when the scene
// is made, so there is nothing for it to start.
class TitleScene : public SceneBase<TitleScene> {
 public:
  static constexpr const char* SCENE_NAME = "Title";

 protected:
  void OnStartScene() override {}
};

}  // namespace tw
