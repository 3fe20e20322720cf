#pragma once

#include "common/services/vibration/vibration_controller.h"
#include "engine/scene/component.h"

namespace tw {

// Gives the button of its object a vibration on press. Forced: on every press, past the guard.
class ButtonVibration : public Component {
 public:
  using VibStrength = VibrationController::VibStrength;

  explicit ButtonVibration(VibStrength strength = VibStrength::Weakest, bool isForce = false)
      : strength(strength), isForce(isForce) {}

  VibStrength Strength() const { return strength; }

 protected:
  void Awake() override;

 private:
  VibStrength strength;
  bool isForce;
};

}  // namespace tw
