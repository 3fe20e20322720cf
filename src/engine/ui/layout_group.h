#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace tw {

class RectTransform;

// Stacks the active children of its object in a row (left to right) or a column (top to
// bottom) with a gap between them, inside padding. It owns its children's anchors and
// positions: each child keeps its own size, except across the axis when `stretchCross`
// says otherwise. With `fitContent` the object's own rect grows or shrinks along the axis to
// hold the stack, so a scroll view's content follows what is put into it. The layout is
// applied every frame and by Rebuild, which a scroll view calls before reading its bounds.
class LayoutGroup : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  explicit LayoutGroup(Axis axis = Axis::Horizontal) : axis(axis) {}

  Axis axis;
  float spacing = 0.0f;
  Padding padding;
  // Across the axis: 0 puts children at the start (top of a row, left of a column),
  // 0.5 centres them, 1 puts them at the end.
  float crossAlignment = 0.5f;
  // Children take the whole inner size across the axis.
  bool stretchCross = false;
  bool fitContent = true;

  // Places the children now (nested groups first, so their sizes are final).
  void Rebuild();
  // The size the stack needs along the axis, padding included.
  float StackedSize();

 protected:
  void Update() override { Rebuild(); }

 private:
  int Along() const { return axis == Axis::Horizontal ? 0 : 1; }
};

}  // namespace tw
