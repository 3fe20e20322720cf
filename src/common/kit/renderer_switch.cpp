/*
 * Switches a render component through SetOn, which hides or shows a mesh on this same object where
 * it can and sets the enabled flag of any other component directly.
 */
#include "common/kit/renderer_switch.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace tw {

RendererSwitch::RendererSwitch(Component* renderer, bool on) : renderer(renderer), isOn(on) {
  if (renderer) renderer->SetEnabled(on);
}

MeshRenderer* RendererSwitch::OwnMesh() {
  if (!ownMeshLooked) {
    ownMeshLooked = true;
    auto* mesh = dynamic_cast<MeshRenderer*>(renderer.Get());
    if (mesh && &mesh->Object() == &Object()) ownMesh = mesh;
  }
  return ownMesh;
}

void RendererSwitch::SetOn(bool on) {
  isOn = on;
  MeshRenderer* mesh = OwnMesh();
  if (!mesh) {
    if (Component* r = renderer.Get()) r->SetEnabled(on);
    return;
  }
  if (!on && mesh->Enabled()) {
    mesh->SetHidden(true);
    return;
  }
  // Unhiding is enough only while the mesh is still enabled; one disabled in the meantime falls
  // through to SetEnabled.
  if (on && mesh->Hidden()) {
    mesh->SetHidden(false);
    if (mesh->Enabled()) {
      mesh->MoveToBack();
      return;
    }
  }
  mesh->SetEnabled(on);
}

}  // namespace tw
