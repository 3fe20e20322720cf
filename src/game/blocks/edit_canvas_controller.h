#pragma once

#include "engine/scene/component.h"

namespace tw {

// The stage-editing canvas: an authoring aid that removes itself as soon as it exists, so
// it is never seen in play.
class EditCanvasController : public Component {
 protected:
  void Awake() override;
};

}  // namespace tw
