#pragma once

#include "common/services/scene_base.h"

namespace tw {

// The title scene's controller: it says where the player is.
class TitleScene : public SceneBase<TitleScene> {
 public:
  static constexpr const char* SCENE_NAME = "Title";

 protected:
  void OnStartScene() override;
};

}  // namespace tw
