#pragma once

#include "engine/scene/component.h"

namespace tw {

struct StageData;

// Frames each stage as it is initialised and paints the stage's background colours on the
// camera of its object. A first framing: the stage's own presentation comes later.
class StageCameraController : public Component {
 public:
  static constexpr float PITCH = 32.0f;
  static constexpr float YAW = 45.0f;
  static constexpr float DISTANCE = 40.0f;

  void Frame(const StageData& stageData);

 protected:
  void Awake() override;
};

}  // namespace tw
