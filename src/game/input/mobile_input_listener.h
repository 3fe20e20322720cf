#pragma once

#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_input_listener.h"

namespace tw {

class Button;
class IPressButton;
class SceneObject;

// Touch input: reads the held state of the four on-screen move buttons and the undo button.
// The mapping to directions is fixed; turning the button panel only moves where they show.
class MobileInputListener : public Component, public IInputListener {
 public:
  // Objects carrying a MoveButton each, and the undo button (carrying an UndoButton).
  Ref<SceneObject> gameInputXPlusButton;
  Ref<SceneObject> gameInputXMinusButton;
  Ref<SceneObject> gameInputZPlusButton;
  Ref<SceneObject> gameInputZMinusButton;
  Ref<Button> gameInputUndoButton;

  // The first held button in the order +x, -x, +z, -z; Direction::Neutral when none is.
  GridPos GetMoveInput() override;
  // The undo button is held and interactable.
  bool GetUndoInput() override;

 private:
  struct Entry {
    Ref<Component> component;  // keeps `button` from being read after it is gone
    IPressButton* button;
    GridPos direction;
  };
  void Cache();
  static Entry Find(SceneObject* object, GridPos direction, const char* name);

  std::vector<Entry> pressButtonDirections;
  Entry undoButton{};
  bool isCached = false;
};

}  // namespace tw
