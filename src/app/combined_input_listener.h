#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_input_listener.h"

namespace tw {

// On a desktop the on-screen buttons, the keyboard and game controllers all play:
// InputController polls this one listener, which asks them all, so one hold-to-repeat
// rhythm covers every source and inputs held together never make two moves.
class CombinedInputListener : public Component, public IInputListener {
 public:
  struct Source {
    IInputListener* listener;
    Component* component;  // the same object, to know when it is gone
  };
  // Keep the sources off the object of the InputController, which takes the first
  // listener it finds there.
  explicit CombinedInputListener(std::vector<Source> sources);

  // The first source's move that has one.
  GridPos GetMoveInput() override;
  // Any source's undo.
  bool GetUndoInput() override;

  template <class... L>
  static CombinedInputListener& Add(SceneObject& object, L*... listeners) {
    return object.AddComponent<CombinedInputListener>(
        std::vector<Source>{Source{listeners, listeners}...});
  }

 private:
  std::vector<Source> sources;
  std::vector<Ref<Component>> alive;
};

}  // namespace tw
