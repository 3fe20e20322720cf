#pragma once

#include <array>

namespace tw {

class Button;
class CameraRotator;
class Canvas;
class CanvasGroup;
class CombinedInputListener;
class EventSystem;
class GameUIController;
class HintController;
class HintMessageView;
class HudLayout;
class MobileInputListener;
class MoveButton;
class MoveButtonRotator;
class MoveCountView;
class SceneObject;
class StageNoView;
class Transform;
class TutorialManager;
class UIFadeController;
class UndoButton;

// What the game screen's UI is made of, for the scene builder and for tests.
struct GameHud {
  Canvas* canvas = nullptr;
  EventSystem* eventSystem = nullptr;
  // The in-game UI that fades with the game states: header, buttons.
  CanvasGroup* group = nullptr;
  UIFadeController* fade = nullptr;
  StageNoView* stageNo = nullptr;
  // The moves of the current attempt and the stage's par.
  MoveCountView* moveCount = nullptr;
  MoveButtonRotator* movePanel = nullptr;
  // In the order +x, -x, +z, -z.
  std::array<MoveButton*, 4> moveButtons{};
  UndoButton* undo = nullptr;
  // The hint button, what it asks and the line it shows from a lost position.
  Button* hintButton = nullptr;
  HintController* hint = nullptr;
  HintMessageView* hintMessage = nullptr;
  // The settings button's controller; the panel it opens.
  GameUIController* settings = nullptr;
  CameraRotator* cameraRotator = nullptr;
  TutorialManager* tutorials = nullptr;
  HudLayout* layout = nullptr;
  MobileInputListener* touchInput = nullptr;
  CombinedInputListener* input = nullptr;
};

// Builds the game scene's canvas over the 3-D view: the camera drag area turning
// `cameraRig`, the move panel with its four buttons, undo, the hint, the settings button, the
// stage number, the move count, the tutorial cards, the fades and the game-over sound. The input
// listener that plays both the buttons and the keyboard goes on `inputObject`, the object of the
// InputController.
GameHud BuildGameHud(Transform& cameraRig, SceneObject& inputObject);

}  // namespace tw
