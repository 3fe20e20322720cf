/*
 * Moves a content rect inside a viewport by changing its anchored position. Drags, wheel notches,
 * keys and Reveal set that position at once, while Update runs the glide and the spring, measures
 * the speed of a drag and tells subscribers what changed. They share CalculateOffset, which
 * measures how far a move would leave the content past its ends, in the viewport's space. Because
 * it reads the content's current bounds, the layout is rebuilt before measuring and the offset is
 * taken before the position is written.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace tw {

namespace {

// Below this speed (units per second) gliding and springing stop.
constexpr float REST_SPEED = 1.0f;
// Content this close to an end counts as at it (rounding of the bounds).
constexpr float END_TOLERANCE = 1e-3f;
// A finger held still this long before it lifts lets go without a glide.
constexpr float HOLD_STILL_SECONDS = 0.1f;

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
  return glm::vec2(m * glm::vec3(p, 1.0f));
}

// A critically damped spring towards `target` that arrives in about `smoothTime`, never
// overshooting it (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or crossed the target from either side; landing on it with no speed
  // prevents swinging back and forth.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    speed = 0.0f;
  }
  return output;
}

}  // namespace

ScrollRect::ScrollRect(RectTransform* content, RectTransform* viewport)
    : content(content), viewport(viewport) {}

// Even a const query may add a RectTransform here, so callers can use the reference without a
// check.
RectTransform& ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return *v;
  RectTransform* own = Object().GetComponent<RectTransform>();
  return own ? *own : Object().AddComponent<RectTransform>();
}

UiRect ScrollRect::ViewBounds() const {
  return Viewport().Rect();
}

UiRect ScrollRect::ContentBounds() const {
  RectTransform* c = content.Get();
  return c ? BoundsInView(*c) : UiRect{};
}

UiRect ScrollRect::BoundsInView(const RectTransform& rect) const {
  RectTransform& viewRect = Viewport();
  glm::mat3 m;
  if (rect.ParentRect() == &viewRect) {
    // The usual case, without the rounding of a round trip through the canvas.
    m = rect.LocalMatrix();
  } else {
    const glm::mat3 view = viewRect.CanvasMatrix();
    // A viewport scaled to nothing has no inverse; an empty rect comes back instead of infinities.
    if (std::abs(glm::determinant(view)) < 1e-12f) return {};
    m = glm::inverse(view) * rect.CanvasMatrix();
  }
  const UiRect r = rect.Rect();
  glm::vec2 lo = Apply(m, r.min);
  glm::vec2 hi = lo;
  // Rotation can make any corner the outermost, so all four are measured: a 100 by 20 rect turned
  // a quarter becomes 20 by 100.
  for (glm::vec2 p : {glm::vec2(r.min.x, r.Max().y), r.Max(), glm::vec2(r.Max().x, r.min.y)}) {
    lo = glm::min(lo, Apply(m, p));
    hi = glm::max(hi, Apply(m, p));
  }
  return {lo, hi - lo};
}

void ScrollRect::Reveal(RectTransform& target) {
  RectTransform* c = content.Get();
  if (!c || !target.GetTransform().IsChildOf(c->GetTransform())) return;
  RebuildContent();
  const UiRect view = ViewBounds();
  UiRect shown = BoundsInView(target);
  shown.min -= glm::vec2(revealMargin);
  shown.size += glm::vec2(2.0f * revealMargin);
  glm::vec2 shift(0.0f);
  // With a view of 0 to 100, a target at 120 to 150 gets a shift of -50 and ends at 70 to 100. An
  // axis on which the target already fits in sight keeps a shift of 0.
  for (int a = 0; a < 2; ++a) {
    if (shown.Max()[a] > view.Max()[a]) shift[a] = view.Max()[a] - shown.Max()[a];
    // Larger than the view: its start wins.
    if (shown.min[a] + shift[a] < view.min[a]) shift[a] = view.min[a] - shown.min[a];
  }
  StopMovement();
  // The shift is not held to the content's ends. If the margin reaches past one, Update brings the
  // content back in the elastic and clamped modes.
  SetContentAnchoredPosition(c->anchoredPosition + shift);
}

namespace {
// Content smaller than the view counts as the view's size, grown around the content's pivot,
// so it rests where its pivot puts it instead of at an end.
UiRect Adjusted(UiRect content, const UiRect& view, glm::vec2 pivot) {
  // Content 40 wide in a view of 100 has an excess of 60; with a pivot of 0.5 its start moves back
  // by 30 and its size becomes 100. Callers can then rely on bounds at least as large as the view.
  for (int a = 0; a < 2; ++a) {
    const float excess = view.size[a] - content.size[a];
    if (excess > 0.0f) {
      content.min[a] -= excess * pivot[a];
      content.size[a] = view.size[a];
    }
  }
  return content;
}
}  // namespace

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  RectTransform* c = content.Get();
  if (!c || movementType == MovementType::Unrestricted) return offset;
  const UiRect view = ViewBounds();
  const UiRect bounds = Adjusted(ContentBounds(), view, c->pivot);
  const glm::vec2 lo = bounds.min + delta;
  const glm::vec2 hi = bounds.Max() + delta;
  // For a view of 0 to 100, content that would land at 20 to 320 gets -20, and content at -230 to
  // 70 gets +30. As the adjusted bounds are never smaller than the view, a gap can open at only
  // one end of an axis. An axis that does not scroll keeps 0.
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    if (lo[a] > view.min[a] + END_TOLERANCE) {
      offset[a] = view.min[a] - lo[a];
    } else if (hi[a] < view.Max()[a] - END_TOLERANCE) {
      offset[a] = view.Max()[a] - hi[a];
    }
  }
  return offset;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  RectTransform* c = content.Get();
  if (!c) return glm::vec2(0.0f);
  const UiRect view = ViewBounds();
  const UiRect bounds = Adjusted(ContentBounds(), view, c->pivot);
  glm::vec2 out(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = bounds.size[a] - view.size[a];
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (hidden <= 1e-4f) {
      out[a] = view.min[a] > bounds.min[a] ? 1.0f : 0.0f;
    } else {
      // Content from -50 to 250 behind a view of 0 to 100 hides 200 and gives 50 / 200 = 0.25.
      // Stretched content gives values below 0 or above 1.
      out[a] = (view.min[a] - bounds.min[a]) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  SetNormalizedPositionOn(0, value.x);
  SetNormalizedPositionOn(1, value.y);
}

void ScrollRect::SetNormalizedPositionOn(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  RebuildContent();
  const UiRect view = ViewBounds();
  const UiRect bounds = Adjusted(ContentBounds(), view, c->pivot);
  const float hidden = bounds.size[axis] - view.size[axis];
  // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's start 50 before the
  // view's. The value is not clamped, the horizontal and vertical switches are not consulted, and
  // a running glide keeps its velocity.
  const float wantedMin = view.min[axis] - value * hidden;
  c->anchoredPosition[axis] += wantedMin - bounds.min[axis];
}

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Rises ever more slowly towards viewSize without reaching it: in a view of 100, a pull of 100
  // moves the content 35.5 and a pull of 1000 moves it 84.6. The sign follows the pull.
  return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretch < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::RebuildContent() {
  RectTransform* c = content.Get();
  if (!c) return;
  // Only groups on the content object itself are rebuilt, not those deeper in its children.
  for (LayoutGroup* g : c->Object().GetComponents<LayoutGroup>()) {
    if (g->Enabled()) g->Rebuild();
  }
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  // The first pointer keeps the drag; a second finger cannot take it over.
  if (!content.Get() || !IsActiveAndEnabled() || dragging) return;
  RebuildContent();
  dragging = true;
  dragPointer = e.pointerId;
  // From where the finger went down, so the content keeps under it past the drag threshold.
  pointerStartLocal = Viewport().ScreenToLocal(e.pressPosition);
  contentStartPosition = content->anchoredPosition;
  velocity = glm::vec2(0.0f);
  stillSeconds = 0.0f;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c || !dragging || e.pointerId != dragPointer) return;
  const glm::vec2 local = Viewport().ScreenToLocal(e.position);
  // Measured from the start of the drag rather than added up from frame to frame, so resistance
  // and rounding do not build up.
  glm::vec2 position = contentStartPosition + (local - pointerStartLocal);
  const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    const glm::vec2 viewSize = ViewBounds().size;
    for (int a = 0; a < 2; ++a) {
      // The offset has already put the content at its end; this lets it back out by the resisted
      // part. Pulled 100 past the start of a 100-unit view, the offset is -100 and the content
      // rests 35.5 past the end.
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewSize[a]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
  if (!IsDraggedBy(e.pointerId)) return;
  dragging = false;
  // Otherwise the velocity Update measured during the drag stays and becomes the glide.
  if (stillSeconds >= HOLD_STILL_SECONDS) StopMovement();
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  if (!IsActiveAndEnabled() || dragging) return;
  glm::vec2 notches = e.scrollDelta;
  // The sign is turned so that a notch of +1 moves the content right by scrollStep, showing what
  // lies to the left.
  if (horizontal && !vertical && notches.x == 0.0f) notches = {-notches.y, 0.0f};
  // Turned away from the player the wheel shows what is above: the content moves down.
  ScrollBy(glm::vec2(-notches.x, -notches.y) * scrollStep);
}

namespace {
int AxisOf(MoveDirection d) {
  return d == MoveDirection::Left || d == MoveDirection::Right ? 0 : 1;
}
}  // namespace

bool ScrollRect::ScrollsWithKey(MoveDirection direction) const {
  const int axis = AxisOf(direction);
  if (!content.Get() || !(axis == 0 ? horizontal : vertical)) return false;
  return ContentBounds().size[axis] > ViewBounds().size[axis] + END_TOLERANCE;
}

bool ScrollRect::OnScrollKey(MoveDirection direction, ScrollKeyStep step) {
  if (!ScrollsWithKey(direction)) return false;
  const int axis = AxisOf(direction);
  float distance = scrollStep;
  if (step == ScrollKeyStep::Page) {
    // A page keeps a step of the last one in sight, to read on from.
    distance = std::max(scrollStep, ViewBounds().size[axis] - scrollStep);
  } else if (step == ScrollKeyStep::End) {
    // The whole length reaches any end; ScrollBy stops there.
    distance = ContentBounds().size[axis];
  }
  // Down shows what follows, the content moving up; Left what is before, the content moving
  // right.
  const bool positive = direction == MoveDirection::Down || direction == MoveDirection::Left;
  glm::vec2 delta(0.0f);
  delta[axis] = positive ? distance : -distance;
  return ScrollBy(delta);
}

bool ScrollRect::ScrollBy(glm::vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return false;
  RebuildContent();
  StopMovement();
  const glm::vec2 before = c->anchoredPosition;
  // With 50 units left, a delta of 120 gets an offset of -70 and moves 50. At the end nothing
  // moves and the result is false.
  SetContentAnchoredPosition(before + delta + CalculateOffset(delta));
  const glm::vec2 moved = c->anchoredPosition - before;
  return std::abs(moved.x) > END_TOLERANCE || std::abs(moved.y) > END_TOLERANCE;
}

void ScrollRect::OnEnable() {
  FocusNavigator::AddScrollKeyHandler(this);
}

void ScrollRect::OnDisable() {
  FocusNavigator::RemoveScrollKeyHandler(this);
  // A drag cut off here does not resume: later OnDrag calls are ignored until a new drag begins.
  dragging = false;
  velocity = glm::vec2(0.0f);
}

// A finger put down on a gliding list stops it, as it would on a phone.
void ScrollRect::StopOnPress() {
  // Content at rest needs no raycast.
  if (velocity == glm::vec2(0.0f)) return;
  const Transform& view = Viewport().GetTransform();
  for (const PointerState& p : Engine::I().GetInput().Pointers()) {
    if (!p.wentDown) continue;
    Graphic* hit = EventSystem::Raycast(p.position);
    // A press that hits something outside the viewport's hierarchy leaves the glide running.
    if (hit && hit->GetTransform().IsChildOf(view)) StopMovement();
  }
}

void ScrollRect::Update() {
  RectTransform* c = content.Get();
  if (!c) {
    everyFrame.OnNext();
    return;
  }
  RebuildContent();
  StopOnPress();
  const auto dt = static_cast<float>(Engine::I().GetTime().UnscaledDeltaTime());
  // A zero delta asks how far the content is past its ends now, which also catches content or a
  // view that changed size while at rest.
  const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
  if (HoldsPosition()) {
    velocity = glm::vec2(0.0f);
  } else if (!dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (!(a == 0 ? horizontal : vertical)) {
        velocity[a] = 0.0f;
      } else if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity[a];
        // The glide's velocity feeds the spring, so content that runs past an end slows and turns
        // back without a jerk.
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        // Slow enough to be invisible: land on the end exactly.
        if (std::abs(speed) < REST_SPEED) {
          position[a] = c->anchoredPosition[a] + offset[a];
          speed = 0.0f;
        }
        velocity[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 falls to about 367 after half a second and 135 after a whole one.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < REST_SPEED) velocity[a] = 0.0f;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      const glm::vec2 clamp = CalculateOffset(position - c->anchoredPosition);
      position += clamp;
      for (int a = 0; a < 2; ++a) {
        if (clamp[a] != 0.0f) velocity[a] = 0.0f;
      }
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging && inertia && dt > 0.0f) {
    // prevPosition still holds the last Update's position, so this must run before it is
    // overwritten below. Blending evens out jumpy input: at dt 0.02 a new reading weighs 0.2, so a
    // jump from 0 to 500 units per second counts as 100.
    const glm::vec2 dragVelocity = (c->anchoredPosition - prevPosition) / dt;
    velocity = glm::mix(velocity, dragVelocity, std::min(dt * 10.0f, 1.0f));
    stillSeconds = dragVelocity == glm::vec2(0.0f) ? stillSeconds + dt : 0.0f;
  }

  const UiRect view = ViewBounds();
  const UiRect bounds = ContentBounds();
  const glm::vec2 size = c->Size();
  // The first Update with content counts as a move, so subscribers get a starting value; a size
  // change needs an earlier size to compare with.
  const bool moved = !hasPrev || view != prevViewBounds || bounds != prevContentBounds ||
                     c->anchoredPosition != prevPosition;
  const bool resized = hasPrev && size != prevContentSize;
  // Stored before the subscribers run, so a move made by one of them is noticed in the next
  // Update.
  hasPrev = true;
  prevViewBounds = view;
  prevContentBounds = bounds;
  prevPosition = c->anchoredPosition;
  prevContentSize = size;
  if (resized) contentSizeChanged.OnNext(size);
  if (moved) valueChanged.OnNext(NormalizedPosition());
  everyFrame.OnNext();
}

}  // namespace tw
