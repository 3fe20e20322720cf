#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class MeshRenderer;

// Marks a mesh object of a block template: blocks switch their look on and off through it.
// The template hands it the render component on the same object; switching enables or
// disables that component. Without one it only remembers the state.
//
// A mesh renderer switched off while enabled is hidden instead (MeshRenderer::SetHidden), and
// switched on again it moves to the back of the drawing order: what disabling and enabling it
// does, for a fraction of the price, which a retry pays for every block of the stage.
class RendererSwitch : public Component {
 public:
  explicit RendererSwitch(Component* renderer = nullptr, bool on = true);

  void SetOn(bool on);
  bool IsOn() const { return isOn; }

 private:
  // The renderer when it is a MeshRenderer on this object, looked up at the first switch: it
  // lives exactly as long as the switch, so it is reached without the ref.
  MeshRenderer* OwnMesh();

  Ref<Component> renderer;
  MeshRenderer* ownMesh = nullptr;
  bool ownMeshLooked = false;
  bool isOn;
};

}  // namespace tw
