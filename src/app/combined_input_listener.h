#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_input_listener.h"

namespace tw {

// On a desktop the on-screen buttons and the keyboard both play: InputController polls this
// one listener, which asks both, so one hold-to-repeat rhythm covers either source and a
// key and a button held together never make two moves.
class CombinedInputListener : public Component, public IInputListener {
 public:
  // Either may be null. Keep them off the object of the InputController, which takes the
  // first listener it finds there.
  CombinedInputListener(IInputListener* first, Component* firstComponent, IInputListener* second,
                        Component* secondComponent);

  // The first source's move if it has one, else the second's.
  GridPos GetMoveInput() override;
  // Either source's undo.
  bool GetUndoInput() override;

  template <class A, class B>
  static CombinedInputListener& Add(SceneObject& object, A* first, B* second) {
    return object.AddComponent<CombinedInputListener>(first, first, second, second);
  }

 private:
  IInputListener* Source(int i) const;

  IInputListener* listeners[2];
  Ref<Component> components[2];
};

}  // namespace tw
