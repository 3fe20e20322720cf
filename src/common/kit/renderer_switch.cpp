#include "common/kit/renderer_switch.h"

namespace tw {

RendererSwitch::RendererSwitch(Component* renderer, bool on) : renderer(renderer), isOn(on) {
  if (renderer) renderer->SetEnabled(on);
}

void RendererSwitch::SetOn(bool on) {
  isOn = on;
  if (Component* r = renderer.Get()) r->SetEnabled(on);
}

}  // namespace tw
