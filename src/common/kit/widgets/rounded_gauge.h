#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class RectTransform;

// A progress gauge with rounded ends: the filled part slides in from the left, so its
// anchored x is its own width times the value.
class RoundedGauge : public Component {
 public:
  explicit RoundedGauge(RectTransform* filled);

  float Value() const { return currentValue; }
  // Clamped to 0..1; moves the filled part.
  void SetValue(float value);
  // Adopts the position the filled part is in.
  void Reset();

 protected:
  void OnEnable() override;

 private:
  Ref<RectTransform> filled;
  float currentValue = 0.0f;
};

}  // namespace tw
