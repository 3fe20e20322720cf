#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer_event.h"

namespace tw {

class RectTransform;

// Scrolls the stage map's content up and down inside its viewport: by dragging anywhere on
// the map (buttons included), and to a normalized position (1 top, 0 bottom). Sits on the
// viewport; the content hangs from the viewport's top edge.
class StageMapScroll : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  StageMapScroll(RectTransform* viewport, RectTransform* content);

  RectTransform& Viewport() const { return *viewport; }
  RectTransform& Content() const { return *content; }
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  // Scrolls the least that brings a content rect (anchored at the content's top centre)
  // wholly into view.
  void ScrollIntoView(glm::vec2 anchoredPosition, glm::vec2 size);

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 private:
  // How far the content may move up.
  float Range() const;
  void SetOffset(float offset);

  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
};

}  // namespace tw
