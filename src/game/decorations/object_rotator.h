#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "game/decorations/i_stage_decoration_initializable.h"

namespace tw {

// Tints the first mesh of its subtree and spins its object about the local up axis by
// param.Value degrees a second, endlessly.
class ObjectRotator : public Component, public IStageDecorationInitializable {
 public:
  void Initialize(const StageDecorationParam& param) override;

 private:
  TweenHandle tween;
};

}  // namespace tw
