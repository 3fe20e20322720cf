#pragma once

#include <glm/glm.hpp>

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/focusable.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace tw {

// A viewport onto content larger than itself, moved by dragging with a pointer or a finger,
// by the mouse wheel over it, or by the arrow keys when nothing in it can take the focus.
// After a release the content glides on and slows down (inertia); pulled past an end it
// stretches with resistance and springs back (elastic), or stops at the end (clamped).
//
// The content is a child of the viewport whose anchored position is what moves; the
// viewport is the scroll view's own rect unless another is given (put a RectMask on it to
// clip). Positions are the viewport's own units. Movement runs on unscaled time, so a slowed
// game does not slow its menus.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IScrollKeyHandler,
                   public IRevealHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  static constexpr float DEFAULT_ELASTICITY = 0.1f;
  static constexpr float DEFAULT_DECELERATION_RATE = 0.135f;
  static constexpr float DEFAULT_SCROLL_STEP = 120.0f;

  explicit ScrollRect(RectTransform* content = nullptr, RectTransform* viewport = nullptr);

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring takes, roughly, to bring stretched content back.
  float elasticity = DEFAULT_ELASTICITY;
  bool inertia = true;
  // The share of its speed the content keeps after one second of gliding.
  float decelerationRate = DEFAULT_DECELERATION_RATE;
  // Viewport units one wheel notch or one arrow key moves the content: a few lines of text.
  float scrollStep = DEFAULT_SCROLL_STEP;
  // Room Reveal keeps around its target, for what is drawn outside the target's rect (a
  // focus frame, a badge).
  float revealMargin = 0.0f;

  RectTransform* Content() const { return content.Get(); }
  void SetContent(RectTransform* value) { content = value; }
  // The viewport, or this object's own rect.
  RectTransform& Viewport() const;
  // The viewport's rect and the content's bounding box, both in the viewport's space.
  UiRect ViewBounds() const;
  UiRect ContentBounds() const;

  // 0 shows the start (left, bottom), 1 the end (right, top), per axis.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 value);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOn(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOn(1, value); }

  // Units per second.
  glm::vec2 Velocity() const { return velocity; }
  void SetVelocity(glm::vec2 value) { velocity = value; }
  // Ends the glide where the content is now.
  void StopMovement() { velocity = glm::vec2(0.0f); }
  bool IsDragging() const { return dragging; }

  // Each frame, after the content has moved.
  Observable<Unit> OnEveryFrame() { return everyFrame.AsObservable(); }
  // The normalized position, whenever the content or the viewport moved or changed size.
  Observable<glm::vec2> OnValueChanged() { return valueChanged.AsObservable(); }
  // The content's size, whenever it changed.
  Observable<glm::vec2> OnContentSizeChanged() { return contentSizeChanged.AsObservable(); }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  // A vertical wheel moves a view that only scrolls sideways sideways.
  void OnScroll(const PointerEventData& e) override;
  bool ScrollsWithKey(MoveDirection direction) const override;
  bool OnScrollKey(MoveDirection direction, ScrollKeyStep step) override;

  // Moves the content at once by `delta`, stopping at its ends (unless unrestricted) without
  // a stretch; false when it did not move.
  bool ScrollBy(glm::vec2 delta);

  // Moves the content, at once, just enough for `target` (inside it) to be seen whole, with
  // `revealMargin` around it.
  void Reveal(RectTransform& target) override;

  // How far stretched content moves for a pull of `overStretch` past its end.
  static float RubberDelta(float overStretch, float viewSize);

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  // While true the content is moved by someone else (a snap): no glide and no spring.
  virtual bool HoldsPosition() const { return false; }
  void SetContentAnchoredPosition(glm::vec2 position);
  // Lays out the content now, when it stacks its children.
  void RebuildContent();
  // A rect's bounding box in the viewport's space.
  UiRect BoundsInView(const RectTransform& rect) const;
  // Whether this pointer is the one dragging the content.
  bool IsDraggedBy(int pointerId) const { return dragging && dragPointer == pointerId; }

 private:
  // What moving the content by `delta` leaves it past its ends (the correction back).
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetNormalizedPositionOn(int axis, float value);
  void StopOnPress();

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  glm::vec2 velocity{0.0f};
  bool dragging = false;
  int dragPointer = -1;
  float stillSeconds = 0.0f;
  glm::vec2 pointerStartLocal{0.0f};
  glm::vec2 contentStartPosition{0.0f};
  glm::vec2 prevPosition{0.0f};
  UiRect prevViewBounds;
  UiRect prevContentBounds;
  glm::vec2 prevContentSize{-1.0f};
  bool hasPrev = false;
  Subject<Unit> everyFrame;
  Subject<glm::vec2> valueChanged;
  Subject<glm::vec2> contentSizeChanged;
};

}  // namespace tw
