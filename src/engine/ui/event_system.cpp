/*
 * Finds the graphic under each pointer and turns pointer changes into handler calls on it or its
 * ancestors. Update drives the frame: Process handles each pointer, then the wheel is sent,
 * pointers that vanished are cancelled, and the focus reads the keys. A record per pointer id
 * carries hover, press and drag from one frame to the next. Handlers may destroy objects at any
 * point, so the records hold Refs that are read again through Alive before use. The static raycast
 * queries share Cast with Process, so both agree on what is on top.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace tw {

namespace {

EventSystem*& CurrentSystem() {
  static EventSystem* current = nullptr;
  return current;
}

// Masks nest: the point must lie in each enabled mask on the object or above it. A mask without a
// RectTransform does not clip.
bool InsideMasks(const SceneObject& o, glm::vec2 screen) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
    RectMask* mask = t->Object().GetComponent<RectMask>();
    if (!mask || !mask->IsActiveAndEnabled()) continue;
    RectTransform* rect = t->Object().GetComponent<RectTransform>();
    if (rect && !rect->ScreenRect().Contains(screen)) return false;
  }
  return true;
}

bool Hits(Graphic& g, glm::vec2 screen) {
  return g.raycastTarget && g.IsActiveAndEnabled() && g.HitTest(screen) &&
         CanvasGroup::AllowsRaycasts(g.Object()) &&
         (!g.maskable || InsideMasks(g.Object(), screen));
}

// Topmost first: later children draw over earlier ones and over their parent.
void Collect(SceneObject& o, glm::vec2 screen, std::vector<Graphic*>& out, bool firstOnly) {
  // Returning here skips the whole subtree, not just this object.
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  const auto& children = o.GetTransform().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    Collect((*it)->Object(), screen, out, firstOnly);
    // A hit in a child ends the search before its earlier siblings and its parent are tried. This
    // relies on `out` being empty when Cast starts.
    if (firstOnly && !out.empty()) return;
  }
  auto graphics = o.GetComponents<Graphic>();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    if (Hits(**it, screen)) {
      out.push_back(*it);
      if (firstOnly) return;
    }
  }
}

std::vector<Graphic*> Cast(glm::vec2 screen, bool firstOnly) {
  std::vector<Graphic*> out;
  auto roots = Canvas::Roots();
  // Roots come lowest order first, so going backwards meets the topmost canvas first; among equal
  // orders, the one enabled last.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (!(*it)->IsActiveAndEnabled()) continue;
    Collect((*it)->Object(), screen, out, firstOnly);
    if (firstOnly && !out.empty()) break;
  }
  return out;
}

SceneObject* Alive(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.Get();
  return o && !o->IsDestroying() ? o : nullptr;
}

// Every enabled handler of H on exactly this object.
template <class H, class F>
void Execute(SceneObject* o, F&& call) {
  if (!o || o->IsDestroying()) return;
  for (H* h : o->GetComponents<H>()) {
    // H is a handler interface, so the cast reaches the component behind it to read its enabled
    // state.
    auto* c = dynamic_cast<Component*>(h);
    if (c && c->IsActiveAndEnabled()) call(*h);
  }
}

}  // namespace

EventSystem* EventSystem::Current() {
  return CurrentSystem();
}

Graphic* EventSystem::Raycast(glm::vec2 screen) {
  auto hits = Cast(screen, true);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) {
  return Cast(screen, false);
}

bool EventSystem::IsPointOverUI(glm::vec2 screen) {
  return Raycast(screen) != nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  for (const PointerState& p : Engine::I().GetInput().Pointers()) {
    if (pointerId >= 0 && p.id != pointerId) continue;
    if (IsPointOverUI(p.position)) return true;
    // A press keeps counting after the pointer has slid off the UI, for as long as the pressed
    // object lives.
    auto it = records.find(p.id);
    if (it != records.end() && it->second.pressed && Alive(it->second.press)) return true;
  }
  return false;
}

void EventSystem::OnEnable() {
  CurrentSystem() = this;
}

void EventSystem::OnDisable() {
  // If another system was enabled later, it stays current when this one is disabled.
  if (CurrentSystem() == this) CurrentSystem() = nullptr;
  records.clear();
  focus.Clear();
}

bool EventSystem::KeyboardTaken() {
  const EventSystem* current = Current();
  const IFocusable* f = current ? current->focus.FocusedFocusable() : nullptr;
  return f && f->TakesKeyboard();
}

PointerEventData EventSystem::MakeEvent(int id, const Record& r, glm::vec2 position,
                                        glm::vec2 delta) const {
  // A snapshot of the record: code that changes the record afterwards must also update the event
  // it passes to handlers.
  PointerEventData e;
  e.pointerId = id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = r.pressPosition;
  e.dragging = r.dragging;
  e.pointerEnter = Alive(r.enter);
  e.pointerPress = Alive(r.press);
  return e;
}

void EventSystem::SetHover(Record& r, SceneObject* target, PointerEventData& e) {
  // Exit what is no longer under the pointer (deepest first), enter what newly is.
  std::vector<SceneObject*> oldPath;
  for (Transform* t = Alive(r.enter) ? &r.enter->GetTransform() : nullptr; t; t = t->Parent()) {
    oldPath.push_back(&t->Object());
  }
  std::vector<SceneObject*> newPath;
  for (Transform* t = target ? &target->GetTransform() : nullptr; t; t = t->Parent()) {
    newPath.push_back(&t->Object());
  }
  // Stored before the handlers run, so exit handlers already see the new target in pointerEnter.
  r.enter = target;
  e.pointerEnter = target;
  // Both paths run from the object to its root, so the first shared object ends the loop. Moving
  // from button A to button B in one panel exits A and enters B; the panel gets neither call.
  for (SceneObject* o : oldPath) {
    if (std::find(newPath.begin(), newPath.end(), o) != newPath.end()) break;
    Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  for (SceneObject* o : newPath) {
    if (std::find(oldPath.begin(), oldPath.end(), o) != oldPath.end()) break;
    Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

// Ends a pointer the input no longer lists: a held press gets its up, a running drag its end, but
// no click is sent. The null hover target then makes the whole old path exit.
void EventSystem::Cancel(int id, Record& r) {
  PointerEventData e = MakeEvent(id, r, r.lastPosition, glm::vec2(0.0f));
  if (r.pressed) {
    Execute<IPointerUpHandler>(Alive(r.press), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (r.dragging) {
      Execute<IEndDragHandler>(Alive(r.drag), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
  }
  r.pressed = r.dragging = false;
  SetHover(r, nullptr, e);
}

void EventSystem::Process(int id, glm::vec2 position, bool wentDown, bool down, bool wentUp) {
  auto [it, added] = records.try_emplace(id);
  Record& r = it->second;
  r.seenThisFrame = true;
  // A pointer seen for the first time gets a zero delta instead of a jump from the origin.
  if (added) r.lastPosition = position;
  const glm::vec2 delta = position - r.lastPosition;
  Graphic* graphic = Raycast(position);
  SceneObject* hit = graphic ? &graphic->Object() : nullptr;
  PointerEventData e = MakeEvent(id, r, position, delta);

  if (hit != Alive(r.enter)) SetHover(r, hit, e);

  if (wentDown) {
    // Focus moves before the down handlers run, so a handler that sets the focus itself has the
    // last word.
    focus.OnPointerDown(hit);
    r.pressed = true;
    r.dragging = false;
    r.eligibleForClick = true;
    r.pressPosition = position;
    r.lastMoveDelta = glm::vec2(0.0f);
    e.pressPosition = position;
    e.delta = glm::vec2(0.0f);
    e.dragging = false;
    SceneObject* downTarget = HandlerObject<IPointerDownHandler>(hit);
    // An object that handles only clicks still has to be recorded as the press, because the click
    // on release is compared with it.
    SceneObject* press = downTarget ? downTarget : HandlerObject<IPointerClickHandler>(hit);
    r.press = press;
    r.drag = HandlerObject<IDragHandler>(hit);
    e.pointerPress = press;
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  }

  // The release frame is included, so movement that arrives together with the up still drags.
  if (r.pressed && Alive(r.drag) && (down || wentUp)) {
    const bool moving = delta != glm::vec2(0.0f);
    // Measured straight from the press point: with a threshold of 10, a press at (100, 100) starts
    // dragging at (106, 108), but not at (106, 107). Once begun, the drag lasts until release,
    // even if the pointer comes back.
    if (!r.dragging && glm::length(position - r.pressPosition) >= dragThreshold) {
      r.dragging = true;
      e.dragging = true;
      Execute<IBeginDragHandler>(Alive(r.drag), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (r.dragging && moving) {
      // A drag taken by something else ends the press: no click after it.
      if (Alive(r.press) != Alive(r.drag)) {
        Execute<IPointerUpHandler>(Alive(r.press), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        r.eligibleForClick = false;
        // With the press cleared, neither the next drag frame nor the release sends a second up.
        r.press.Reset();
        e.pointerPress = nullptr;
      }
      Execute<IDragHandler>(Alive(r.drag), [&](IDragHandler& h) { h.OnDrag(e); });
    }
  }

  if (wentUp && r.pressed) {
    SceneObject* press = Alive(r.press);
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    SceneObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // The click needs the release to resolve to the pressed object, so letting go elsewhere clicks
    // nothing. A drag handled by the pressed object itself leaves the click possible.
    if (press && r.eligibleForClick && clickTarget == press) {
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (r.dragging) {
      PointerEventData end = e;
      // A pointer often lifts without moving in that frame. The end event then carries the
      // previous frame's delta: 12 pixels if it moved 12 just before, zero if it had already
      // rested for a frame.
      if (delta == glm::vec2(0.0f)) end.delta = r.lastMoveDelta;
      Execute<IEndDragHandler>(Alive(r.drag), [&](IEndDragHandler& h) { h.OnEndDrag(end); });
    }
    r.pressed = false;
    r.dragging = false;
    r.eligibleForClick = false;
    // `enter` is kept, since a mouse goes on hovering after its button is released.
    r.press.Reset();
    r.drag.Reset();
  }
  r.lastMoveDelta = delta;
  r.lastPosition = position;
}

void EventSystem::ProcessWheel(const Input& input) {
  if (input.Wheel() == glm::vec2(0.0f)) return;
  Graphic* graphic = Raycast(input.WheelPosition());
  SceneObject* target = HandlerObject<IScrollHandler>(graphic ? &graphic->Object() : nullptr);
  // Also covers a wheel turned over no graphic, so `graphic` is not null below.
  if (!target) return;
  PointerEventData e;
  e.position = input.WheelPosition();
  e.pointerEnter = &graphic->Object();
  e.scrollDelta = input.Wheel();
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::Update() {
  for (auto& [id, r] : records) r.seenThisFrame = false;
  // A copy: handlers may inject input or change the scene.
  const std::vector<PointerState> pointers = Engine::I().GetInput().Pointers();
  for (const PointerState& p : pointers) Process(p.id, p.position, p.wentDown, p.down, p.wentUp);
  ProcessWheel(Engine::I().GetInput());
  for (auto it = records.begin(); it != records.end();) {
    if (!it->second.seenThisFrame) {
      // Cancel needs the record for its final events, so the erase comes after it.
      Cancel(it->first, it->second);
      it = records.erase(it);
    } else {
      ++it;
    }
  }
  focus.Update(Engine::I().GetInput());
}

}  // namespace tw
