#pragma once

#include "engine/scene/component.h"

namespace tw {

class RectTransform;

// The panel of move buttons, turned with the camera so each button keeps pointing along its
// world direction. It stands upright again at every stage start, with the camera rig.
class MoveButtonRotator : public Component {
 public:
  // Degrees about the screen's normal.
  void Rotate(float angle);
  // The panel's angle, in [0, 360).
  float Angle() const;

 protected:
  void Awake() override;

 private:
  RectTransform* moveButtonRect = nullptr;
};

}  // namespace tw
