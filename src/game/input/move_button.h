#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_press_button.h"
#include "game/input/press_state.h"

namespace tw {

class Button;
class Sprite;
class UiImage;

// One of the four on-screen move buttons. It is held only by a press that started while
// the game admitted a move; a press that starts during a turn is ignored until released.
class MoveButton : public Component, public IPressButton {
 public:
  // `moveButton` null: the button on this object. The sprites are shown on the button's
  // image; null ones leave the picture as it is.
  explicit MoveButton(Button* moveButton = nullptr, std::shared_ptr<Sprite> defaultSprite = {},
                      std::shared_ptr<Sprite> pressedSprite = {});

  // Also for the one frame of reads after a press released in the frame it began.
  bool IsPressing() const override;

  // Interactable exactly while the game is in play.
  void Reload();
  // No turn is running and the button is interactable.
  bool IsInputEnabled() const;
  void OnPointerDown();
  void OnPointerUp();
  // Lets go when the button stops taking presses; a quick tap not yet read is dropped.
  void OnDisabled();

  Button* GetButton() const { return moveButton.Get(); }

 protected:
  void Awake() override;

 private:
  void ShowSprite(const std::shared_ptr<Sprite>& sprite);
  UiImage* Image() const;

  Ref<Button> moveButton;
  std::shared_ptr<Sprite> defaultSprite;
  std::shared_ptr<Sprite> pressedSprite;
  PressState press;
};

}  // namespace tw
