#pragma once

namespace tw {

class GameSettingCanvasController;
class Transform;

// The in-game settings panel in the game's look: music, sound effects, vibration and the
// language, then retry, back to stage select and close, over a dimmed game.
namespace GameSettingTemplate {

GameSettingCanvasController& Panel(Transform& parent);

}  // namespace GameSettingTemplate
}  // namespace tw
