#pragma once

#include "engine/scene/component.h"

namespace tw {

// Blends the background gradient of its object (a BgGradationController) to each stage's
// colour set as the stage starts. Stages without colours keep the background as it is.
class StageBgGradation : public Component {
 protected:
  void Awake() override;
};

}  // namespace tw
