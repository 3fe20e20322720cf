#pragma once

#include "common/services/scene_base.h"

namespace tw {

class Scene;

// The widget gallery ("Kit", development mode): every piece of the UI kit on one screen,
// to look at and to drive in tests.
class KitScene : public SceneBase<KitScene> {
 public:
  static constexpr const char* SCENE_NAME = "Kit";

 protected:
  void OnStartScene() override;
};

void BuildKitScene(Scene& scene);

}  // namespace tw
