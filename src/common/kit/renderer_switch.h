#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

// Marks a mesh object of a block template: blocks switch their look on and off through it.
// The template hands it the render component on the same object; switching enables or
// disables that component. Without one it only remembers the state.
class RendererSwitch : public Component {
 public:
  explicit RendererSwitch(Component* renderer = nullptr, bool on = true);

  void SetOn(bool on);
  bool IsOn() const { return isOn; }

 private:
  Ref<Component> renderer;
  bool isOn;
};

}  // namespace tw
