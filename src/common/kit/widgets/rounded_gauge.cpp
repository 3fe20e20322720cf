/*
 * Keeps a value from 0 to 1 and the anchored x of the filled part in step, in both directions.
 */
#include "common/kit/widgets/rounded_gauge.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace tw {

RoundedGauge::RoundedGauge(RectTransform* filled) : filled(filled) {}

void RoundedGauge::OnEnable() {
  Reset();
}

void RoundedGauge::SetValue(float value) {
  currentValue = std::clamp(value, 0.0f, 1.0f);
  // With a width of 200, a value of 0.25 puts x at 50, and Reset turns that 50 back into 0.25.
  if (RectTransform* f = filled.Get()) f->anchoredPosition.x = f->Size().x * currentValue;
}

void RoundedGauge::Reset() {
  RectTransform* f = filled.Get();
  if (!f) return;
  const float width = f->Size().x;
  // A part without width has no position to adopt.
  SetValue(width > 0.0f ? f->anchoredPosition.x / width : 0.0f);
}

}  // namespace tw
