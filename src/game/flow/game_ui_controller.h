#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Button;
class GameSettingCanvasController;
class Transform;

// The in-game UI's settings button: it opens the settings panel, but only in play or after
// a game over. Escape (or a gamepad's Start) does the same, and closes whatever covers the
// stage first: the panel, or a tutorial card once it can be closed.
class GameUIController : public Component {
 public:
  using PanelTemplate = std::function<GameSettingCanvasController&(Transform& parent)>;

  GameUIController(Button* settingButton, PanelTemplate gameSettingCanvasPrefab,
                   Transform* panelParent);

  // Replaces an open panel with a new one; nothing outside Play and GameOver.
  void OpenGameSetting();
  // Escape: cancels the top panel or card, else opens the settings.
  void OnCancelKey();
  GameSettingCanvasController* Instance() const { return gameSettingCanvasInstance.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void UpdateInteractable();

  Ref<Button> settingButton;
  PanelTemplate gameSettingCanvasPrefab;
  Transform* panelParent;
  Ref<GameSettingCanvasController> gameSettingCanvasInstance;
};

}  // namespace tw
