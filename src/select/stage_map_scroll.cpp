/*
 * Scrolls the map by the content's anchored y, which is 0 at the top and grows as the content
 * moves up. Drags, normalized positions and ScrollIntoView all write it through SetOffset, which
 * clamps it to the range.
 */
#include "select/stage_map_scroll.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tw {

StageMapScroll::StageMapScroll(RectTransform* viewport, RectTransform* content)
    : viewport(viewport), content(content) {}

float StageMapScroll::Range() const {
  // Content shorter than the viewport gives 0, which pins it to the top.
  return std::max(0.0f, content->Size().y - viewport->Size().y);
}

void StageMapScroll::SetOffset(float offset) {
  content->anchoredPosition.y = std::clamp(offset, 0.0f, Range());
}

float StageMapScroll::VerticalNormalizedPosition() const {
  const float range = Range();
  // With a range of 1200, an offset of 300 reads as 0.75; with no range it reads as top instead of
  // dividing by zero.
  return range <= 0.0f ? 1.0f : 1.0f - content->anchoredPosition.y / range;
}

void StageMapScroll::SetVerticalNormalizedPosition(float value) {
  SetOffset((1.0f - std::clamp(value, 0.0f, 1.0f)) * Range());
}

void StageMapScroll::ScrollIntoView(glm::vec2 anchoredPosition, glm::vec2 size) {
  const float offset = content->anchoredPosition.y;
  const float viewHeight = viewport->Size().y;
  // Distances below the viewport's top edge.
  const float top = -anchoredPosition.y - size.y * 0.5f - offset;
  const float bottom = -anchoredPosition.y + size.y * 0.5f - offset;
  if (top < 0.0f) {
    SetOffset(offset + top);
  } else if (bottom > viewHeight) {
    // A 200 high button centred at -1000 has its bottom at 1100, so an 800 high viewport at offset
    // 0 scrolls to 300.
    SetOffset(offset + bottom - viewHeight);
  }
}

void StageMapScroll::OnBeginDrag(const PointerEventData&) {}

void StageMapScroll::OnDrag(const PointerEventData& e) {
  Canvas* canvas = viewport->GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Window pixels are y down; dragging up moves the content up.
  SetOffset(content->anchoredPosition.y - e.delta.y / scale);
}

void StageMapScroll::OnEndDrag(const PointerEventData&) {}

}  // namespace tw
