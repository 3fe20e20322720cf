#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_press_button.h"
#include "game/input/press_state.h"

namespace tw {

class Button;

// The on-screen undo button: held while pressed, interactable while there is a step to
// take back and the game is in play or over. Its sound comes from the undo handler.
class UndoButton : public Component, public IPressButton {
 public:
  // `undoButton` null: the button on this object.
  explicit UndoButton(Button* undoButton = nullptr);

  // Also for the one frame of reads after a press released in the frame it began.
  bool IsPressing() const override;
  void Reload();
  Button* GetButton() const { return undoButton.Get(); }

 protected:
  void Awake() override;

 private:
  Ref<Button> undoButton;
  PressState press;
};

}  // namespace tw
