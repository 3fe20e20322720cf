#pragma once

#include "engine/scene/component.h"

namespace tw {

// Clips what is drawn below it to its rect (the rect's screen bounding box), and keeps
// pointers outside that box from hitting what it clips: the viewport of a scroll view.
class RectMask : public Component {};

}  // namespace tw
