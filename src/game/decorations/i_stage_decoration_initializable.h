#pragma once

#include "game/stage_data/stage_decoration_data.h"

namespace tw {

// A decoration object that starts its looping animation from authored parameters.
class IStageDecorationInitializable {
 public:
  virtual ~IStageDecorationInitializable() = default;
  virtual void Initialize(const StageDecorationParam& param) = 0;
};

}  // namespace tw
