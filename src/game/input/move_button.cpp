/*
 * Tracks one on-screen move button from pointer events to the held state polled by
 * MobileInputListener. Pointer events feed the PressState and swap the sprite, game state events
 * set whether the button is interactable, and a per-frame watcher cancels the press when that
 * changes. Awake must run with a Button available, or nothing is subscribed.
 */
#include "game/input/move_button.h"

#include "common/services/vibration/vibration_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/input/input_router.h"
#include "game/state/game_state_handler.h"

namespace tw {

MoveButton::MoveButton(Button* moveButton, std::shared_ptr<Sprite> defaultSprite,
                       std::shared_ptr<Sprite> pressedSprite)
    : moveButton(moveButton),
      defaultSprite(std::move(defaultSprite)),
      pressedSprite(std::move(pressedSprite)) {}

void MoveButton::Awake() {
  if (!moveButton) moveButton = GetComponent<Button>();
  Button* button = moveButton.Get();
  if (!Require(button, "buttonがnullです")) return;
  ShowSprite(defaultSprite);
  button->OnPointerDownEvent().Subscribe([this] { OnPointerDown(); }).AddTo(*this);
  button->OnPointerUpEvent().Subscribe([this] { OnPointerUp(); }).AddTo(*this);

  // A held button that stops being interactable (clear, game over, load) lets go.
  Ref<Button> ref(button);
  // The watcher is tied to the button, which can sit on another object than this component, so it
  // reaches both through Ref and does nothing once either is gone.
  Ref<MoveButton> self(this);
  // Shared, because the lambda captures by value and cannot change a plain copy between frames.
  auto last = std::make_shared<bool>(button->Interactable());
  Subscription watcher = Engine::I().GetReactive().EveryUpdate([ref, self, last] {
    Button* b = ref.Get();
    MoveButton* m = self.Get();
    if (!b || !m) return;
    if (b->Interactable() == *last) return;
    *last = b->Interactable();
    m->OnDisabled();
  });
  watcher.AddTo(*button);

  for (auto event : {GameStateHandler::OnPlayEvent(), GameStateHandler::OnClearEvent(),
                     GameStateHandler::OnGameOverEvent()}) {
    event.Subscribe([this] { Reload(); }).AddTo(*this);
  }
  GameStateHandler::OnLoadEvent().Subscribe([this] { Reload(); }).AddTo(*this);
}

void MoveButton::Reload() {
  if (Button* b = moveButton.Get()) b->SetInteractable(GameStateHandler::IsPlaying());
}

bool MoveButton::IsInputEnabled() const {
  const Button* b = moveButton.Get();
  return !InputRouter::IsActionDoing() && b && b->Interactable();
}

bool MoveButton::IsPressing() const {
  return press.IsPressing(Engine::I().GetTime().FrameCount());
}

void MoveButton::OnPointerDown() {
  // A refused press never reaches PressState, so its later release leaves no tap either.
  if (!IsInputEnabled()) return;
  press.Press(Engine::I().GetTime().FrameCount());
  ShowSprite(pressedSprite);
  VibrationController::Vibrate(VibrationController::VibStrength::Weakest);
}

void MoveButton::OnPointerUp() {
  // Not gated like the press: a turn may have started meanwhile, and the button must still let go.
  press.Release(Engine::I().GetTime().FrameCount());
  ShowSprite(defaultSprite);
}

void MoveButton::OnDisabled() {
  press.Cancel();
  ShowSprite(defaultSprite);
}

UiImage* MoveButton::Image() const {
  const Button* b = moveButton.Get();
  if (!b) return nullptr;
  // Falls back to an image on the button's own object when the target graphic is null or of
  // another type.
  if (auto* image = dynamic_cast<UiImage*>(b->TargetGraphic())) return image;
  return b->Object().GetComponent<UiImage>();
}

void MoveButton::ShowSprite(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return;
  if (UiImage* image = Image()) image->SetSprite(sprite);
}

}  // namespace tw
