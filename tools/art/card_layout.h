#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/image.h"

// A tutorial card's picture: the card with its title band, the panels side by side with
// an arrow from each to the next, and room for the caption. The words are not painted:
// the game lays them over the bands left plain (TutorialController's boxes).
namespace tw::art {

// The panels' size in the picture, for `count` panels.
glm::ivec2 PanelSize(int count);
// Every panel must be PanelSize(panels.size()).
Image ComposeCard(const std::vector<Image>& panels);

}  // namespace tw::art
