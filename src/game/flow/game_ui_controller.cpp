/*
 * Opens the settings panel from the button, Escape or a pad's Start, and keeps the button's
 * interactable state in step with the game state. Escape and Start share OnCancelKey, which tries
 * to close the top modal layer before opening anything, while the pad's back action only closes.
 * These ways of opening meet in OpenGameSetting, which checks the state again and replaces a panel
 * that is still there.
 */
#include "game/flow/game_ui_controller.h"

#include "common/kit/button_extensions.h"
#include "common/kit/modal_layer.h"
#include "common/kit/pad_actions.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/flow/game_setting_canvas_controller.h"
#include "game/state/game_state_handler.h"

namespace tw {

GameUIController::GameUIController(Button* settingButton, PanelTemplate gameSettingCanvasPrefab,
                                   Transform* panelParent)
    : settingButton(settingButton),
      gameSettingCanvasPrefab(std::move(gameSettingCanvasPrefab)),
      panelParent(panelParent) {}

void GameUIController::Awake() {
  Ref<GameUIController> self(this);
  ButtonExtensions::OnClick(settingButton.Get(), [self] {
    if (GameUIController* c = self.Get()) c->OpenGameSetting();
  });
  // The button looks pressable exactly when it would open the panel.
  auto update = [self] {
    if (GameUIController* c = self.Get()) c->UpdateInteractable();
  };
  // A pad's Start does what Escape does; its B closes what covers the stage.
  PadActions::OpenSettingsObservable()
      .Subscribe([self] {
        if (GameUIController* c = self.Get()) c->OnCancelKey();
      })
      .AddTo(*this);
  PadActions::BackObservable().Subscribe([] { ModalLayer::CancelTop(); }).AddTo(*this);
  // Sets the button from the current state at once, without waiting for the first event.
  UpdateInteractable();
  GameStateHandler::OnLoadEvent().Subscribe([update](const IdSet&) { update(); }).AddTo(*this);
  for (auto event : {GameStateHandler::OnPlayEvent(), GameStateHandler::OnClearEvent(),
                     GameStateHandler::OnGameOverEvent(), GameStateHandler::OnClearedEvent(),
                     GameStateHandler::OnEndEvent()}) {
    event.Subscribe(update).AddTo(*this);
  }
}

void GameUIController::UpdateInteractable() {
  if (Button* b = settingButton.Get()) b->SetInteractable(GameStateHandler::IsPlayingOrGameOver());
}

void GameUIController::Update() {
  if (Engine::I().GetInput().GetKeyDown(Key::Escape)) OnCancelKey();
}

void GameUIController::OnCancelKey() {
  // Opening only when no layer took the cancel keeps one key press from closing a panel and
  // opening another.
  if (!ModalLayer::CancelTop()) OpenGameSetting();
}

void GameUIController::OpenGameSetting() {
  if (!GameStateHandler::IsPlayingOrGameOver()) return;
  if (GameSettingCanvasController* open = gameSettingCanvasInstance.Get()) {
    // The old panel is destroyed directly, not through its Hide, so it goes without a fade.
    open->Object().Destroy();
  }
  // Cleared before the check below, so Instance() gives null when no new panel can be made.
  gameSettingCanvasInstance = nullptr;
  if (!gameSettingCanvasPrefab || !panelParent) return;
  gameSettingCanvasInstance = &gameSettingCanvasPrefab(*panelParent);
}

}  // namespace tw
