#pragma once

#include "engine/scene/component.h"

namespace tw {

// Turns game controller presses into the screens' actions, on every screen: A confirms, B
// goes back outside a stage in play (where it undoes), Start asks for the settings panel,
// the shoulder buttons page the paged view. Lives on the persistent object.
class PadActionListener : public Component {
 protected:
  void Update() override;
};

}  // namespace tw
