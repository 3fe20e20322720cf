#pragma once

#include <glm/glm.hpp>

namespace tw {

class SceneObject;

// What a pointer event tells its handler. Positions are window pixels (y down).
struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  // Movement since the previous frame. At the end of a drag it is the movement of the
  // drag's last moving frame when the release itself did not move, so a flick reads as one.
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  bool dragging = false;
  // Wheel notches turned this frame (y up: away from the player).
  glm::vec2 scrollDelta{0.0f};
  // The object the pointer is over, and the one it pressed (null when none).
  SceneObject* pointerEnter = nullptr;
  SceneObject* pointerPress = nullptr;
};

// Components implement the events they want; the event system finds them on the object
// the pointer hits, or on the nearest parent that has one.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Down and up on the same handler, with no drag of another handler in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// The mouse wheel turned over the object.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace tw
