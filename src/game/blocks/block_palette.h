#pragma once

#include <glm/glm.hpp>

namespace tw::BlockPalette {

// The body colours of the pieces, for the block templates. Pictures that show a piece (the
// tutorial cards) are rendered from those templates, so a piece looks the same everywhere.
inline constexpr glm::vec4 PLAYER{0.97f, 0.47f, 0.42f, 1};
inline constexpr glm::vec4 FUSION{0.38f, 0.64f, 0.95f, 1};
inline constexpr glm::vec4 GROUND{0.95f, 0.93f, 0.88f, 1};
inline constexpr glm::vec4 GOAL{1.0f, 0.84f, 0.46f, 1};
inline constexpr glm::vec4 CUTTER{0.66f, 0.70f, 0.78f, 1};
inline constexpr glm::vec4 BLADE{0.93f, 0.95f, 0.98f, 1};
inline constexpr glm::vec4 LIFT_SHAFT{0.58f, 0.80f, 0.84f, 1};
inline constexpr glm::vec4 SPINE{0.56f, 0.46f, 0.66f, 1};
inline constexpr glm::vec4 SPIKE{0.92f, 0.92f, 0.96f, 1};

}  // namespace tw::BlockPalette
