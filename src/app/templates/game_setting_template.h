#pragma once

#include <glm/glm.hpp>

namespace tw {

class GameSettingCanvasController;
class Transform;

// The in-game settings panel in the game's look: music, sound effects, vibration and the
// language, then retry, back to stage select and close, over a dimmed game.
namespace GameSettingTemplate {

// The panel's plate, in canvas units; the game screen scales it down to fit a short window.
inline constexpr glm::vec2 CONTENT_SIZE{860.0f, 1560.0f};

GameSettingCanvasController& Panel(Transform& parent);

}  // namespace GameSettingTemplate
}  // namespace tw
