#pragma once

#include <glm/glm.hpp>

#include "game/stage_data/id_set.h"

namespace tw {

// One stage's colour set: the background gradient, RGBA.
struct StageColorData {
  IdSet idSet;
  glm::vec4 BgTopColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 BgBottomColor{1.0f, 1.0f, 1.0f, 1.0f};

  bool operator==(const StageColorData&) const = default;
};

}  // namespace tw
