#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace tw {

namespace {

// Never freed: views may leave after static destruction began.
std::vector<IPageHandler*>& PageHandlers() {
  static auto* list = new std::vector<IPageHandler*>();
  return *list;
}

std::vector<IScrollKeyHandler*>& ScrollKeyHandlers() {
  static auto* list = new std::vector<IScrollKeyHandler*>();
  return *list;
}

IFocusable* FocusableOn(const SceneObject& o) {
  for (IFocusable* f : o.GetComponents<IFocusable>()) {
    auto* c = dynamic_cast<Component*>(f);
    if (c && c->IsActiveAndEnabled()) return f;
  }
  return nullptr;
}

// The nearest enabled mask above (or on) the object.
RectTransform* MaskAbove(const SceneObject& o) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
    RectMask* mask = t->Object().GetComponent<RectMask>();
    if (mask && mask->IsActiveAndEnabled()) return t->Object().GetComponent<RectTransform>();
  }
  return nullptr;
}

// Whether a pointer at the object's centre would reach it; scrolled out of its viewport, it
// counts when the viewport itself can be reached (focusing it scrolls it into view).
bool Reachable(SceneObject& o) {
  RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect) return false;
  const Transform* target = &o.GetTransform();
  glm::vec2 point = rect->ScreenRect().Center();
  if (RectTransform* mask = MaskAbove(o)) {
    const UiRect shown = mask->ScreenRect();
    if (!shown.Contains(point)) {
      point = shown.Center();
      target = &mask->GetTransform();
    }
  }
  const Graphic* hit = EventSystem::Raycast(point);
  return hit && hit->GetTransform().IsChildOf(*target);
}

void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  if (IFocusable* f = FocusableOn(o); f && f->CanFocus() && Reachable(o)) out.push_back(&o);
  for (Transform* child : o.GetTransform().Children()) Collect(child->Object(), out);
}

// Pixels two neighbours may overlap and still count as side by side.
constexpr float EDGE_SLACK = 2.0f;
// Puts everything outside the beam behind everything in it.
constexpr float OUT_OF_BEAM = 1e6f;

UiRect ScreenRectOf(SceneObject& o) {
  RectTransform* r = o.GetComponent<RectTransform>();
  return r ? r->ScreenRect() : UiRect{};
}

// Window pixels run down.
glm::vec2 Heading(MoveDirection d) {
  switch (d) {
    case MoveDirection::Left:
      return {-1, 0};
    case MoveDirection::Right:
      return {1, 0};
    case MoveDirection::Up:
      return {0, -1};
    case MoveDirection::Down:
      return {0, 1};
  }
  return {0, 0};
}

}  // namespace

SceneObject* FocusNavigator::Focused() const {
  SceneObject* o = focused.Get();
  return o && !o->IsDestroying() ? o : nullptr;
}

IFocusable* FocusNavigator::FocusedFocusable() const {
  SceneObject* o = Focused();
  return o ? FocusableOn(*o) : nullptr;
}

void FocusNavigator::SetFocus(SceneObject* object, bool showRing) {
  ringVisible = showRing && object;
  SceneObject* old = Focused();
  if (old == object) return;
  focused = object;
  if (old) {
    if (IFocusable* f = FocusableOn(*old)) f->OnBlur();
  }
  if (!object) return;
  if (IFocusable* f = FocusableOn(*object)) f->OnFocus();
  // Every view around it that scrolls brings it into sight.
  if (RectTransform* rect = object->GetComponent<RectTransform>()) {
    for (Transform* t = object->GetTransform().Parent(); t; t = t->Parent()) {
      for (IRevealHandler* h : t->Object().GetComponents<IRevealHandler>()) h->Reveal(*rect);
    }
  }
}

void FocusNavigator::Clear() {
  SetFocus(nullptr);
}

std::vector<SceneObject*> FocusNavigator::Candidates() {
  std::vector<SceneObject*> out;
  for (Canvas* canvas : Canvas::Roots()) {
    if (canvas->IsActiveAndEnabled()) Collect(canvas->Object(), out);
  }
  return out;
}

void FocusNavigator::FocusNext(bool backwards) {
  const auto list = Candidates();
  if (list.empty()) {
    Clear();
    return;
  }
  const auto it = std::find(list.begin(), list.end(), Focused());
  const auto n = static_cast<int>(list.size());
  int index = backwards ? n - 1 : 0;
  if (it != list.end()) {
    const auto at = static_cast<int>(it - list.begin());
    index = ((backwards ? at - 1 : at + 1) % n + n) % n;
  }
  SetFocus(list[static_cast<size_t>(index)]);
}

void FocusNavigator::Move(MoveDirection direction) {
  const auto list = Candidates();
  SceneObject* from = Focused();
  if (!from || std::find(list.begin(), list.end(), from) == list.end()) {
    if (!list.empty()) SetFocus(list.front());
    return;
  }
  // The first key after pointer use only shows where the focus is.
  if (!ringVisible) {
    ringVisible = true;
    return;
  }
  // What lies wholly past the focused element's edge in that direction; what overlaps its
  // span across the direction (its beam) comes first, then the nearest edge, then the
  // nearest centre across.
  const UiRect a = ScreenRectOf(*from);
  const glm::vec2 heading = Heading(direction);
  const int along = heading.x != 0.0f ? 0 : 1;
  const int across = 1 - along;
  const float sign = heading[along];
  SceneObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (SceneObject* o : list) {
    if (o == from) continue;
    const UiRect b = ScreenRectOf(*o);
    const float gap = sign > 0 ? b.min[along] - a.Max()[along] : a.min[along] - b.Max()[along];
    if (gap < -EDGE_SLACK) continue;
    const bool inBeam = b.min[across] < a.Max()[across] && b.Max()[across] > a.min[across];
    const float aside = std::abs(b.Center()[across] - a.Center()[across]);
    const float score = (inBeam ? 0.0f : OUT_OF_BEAM) + std::max(gap, 0.0f) + aside * 0.5f;
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  }
  if (best) SetFocus(best);
}

void FocusNavigator::Submit() {
  IFocusable* f = FocusedFocusable();
  if (!f) return;
  if (!ringVisible) {
    ringVisible = true;
    return;
  }
  f->OnSubmit();
}

bool FocusNavigator::Page(int step) {
  auto& handlers = PageHandlers();
  // A copy: paging may enable or disable views.
  const std::vector<IPageHandler*> live(handlers.rbegin(), handlers.rend());
  for (IPageHandler* h : live) {
    if (h->OnPage(step)) return true;
  }
  return false;
}

bool FocusNavigator::ScrollByKey(MoveDirection direction, ScrollKeyStep step) {
  const auto list = Candidates();
  IScrollKeyHandler* only = nullptr;
  for (IScrollKeyHandler* h : ScrollKeyHandlers()) {
    auto* c = dynamic_cast<Component*>(h);
    if (!c || !c->IsActiveAndEnabled() || !h->ScrollsWithKey(direction)) continue;
    if (!Reachable(c->Object())) continue;
    // Moving the focus through what it holds scrolls it already.
    const Transform& view = c->GetTransform();
    if (std::any_of(list.begin(), list.end(),
                    [&](SceneObject* o) { return o->GetTransform().IsChildOf(view); })) {
      continue;
    }
    if (only) return false;
    only = h;
  }
  return only && only->OnScrollKey(direction, step);
}

void FocusNavigator::AddScrollKeyHandler(IScrollKeyHandler* handler) {
  ScrollKeyHandlers().push_back(handler);
}

void FocusNavigator::RemoveScrollKeyHandler(IScrollKeyHandler* handler) {
  std::erase(ScrollKeyHandlers(), handler);
}

void FocusNavigator::AddPageHandler(IPageHandler* handler) {
  PageHandlers().push_back(handler);
}

void FocusNavigator::RemovePageHandler(IPageHandler* handler) {
  std::erase(PageHandlers(), handler);
}

void FocusNavigator::OnPointerDown(SceneObject* hit) {
  SceneObject* target = EventSystem::HandlerObject<IFocusable>(hit);
  IFocusable* f = target ? FocusableOn(*target) : nullptr;
  SetFocus(f && f->CanFocus() ? target : nullptr, false);
}

void FocusNavigator::Update(const Input& input) {
  if (Focused()) {
    IFocusable* f = FocusedFocusable();
    if (!f || !f->CanFocus()) Clear();
  }
  const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
  if (input.GetKeyDownOrRepeat(Key::Tab)) {
    FocusNext(shift);
    return;
  }
  IFocusable* f = FocusedFocusable();
  if (f && f->TakesKeyboard()) {
    if (input.GetKeyDown(Key::Escape)) Clear();
    return;
  }
  if (arrowKeysNavigate) {
    // A game controller's d-pad goes as the arrow keys.
    auto pressed = [&input](Key key, PadButton pad) {
      return input.GetKeyDownOrRepeat(key) || input.GetPadDown(pad);
    };
    if (pressed(Key::Left, PadButton::DPadLeft) && !Page(-1)) Move(MoveDirection::Left);
    if (pressed(Key::Right, PadButton::DPadRight) && !Page(1)) Move(MoveDirection::Right);
    // A text to read scrolls to its end before the focus leaves for the buttons.
    if (pressed(Key::Up, PadButton::DPadUp) && !ScrollByKey(MoveDirection::Up)) {
      Move(MoveDirection::Up);
    }
    if (pressed(Key::Down, PadButton::DPadDown) && !ScrollByKey(MoveDirection::Down)) {
      Move(MoveDirection::Down);
    }
    if (input.GetKeyDownOrRepeat(Key::PageUp)) ScrollByKey(MoveDirection::Up, ScrollKeyStep::Page);
    if (input.GetKeyDownOrRepeat(Key::PageDown)) {
      ScrollByKey(MoveDirection::Down, ScrollKeyStep::Page);
    }
    if (input.GetKeyDown(Key::Home)) ScrollByKey(MoveDirection::Up, ScrollKeyStep::End);
    if (input.GetKeyDown(Key::End)) ScrollByKey(MoveDirection::Down, ScrollKeyStep::End);
  }
  // A on a game controller confirms as Enter does.
  if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) ||
      input.GetPadDown(PadButton::A)) {
    Submit();
  }
}

}  // namespace tw
