#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pointer_event.h"

namespace tw {

class Graphic;
class Input;
class SceneObject;

// Turns the input's pointers (mouse and touch alike) into UI events, in its Update (frame
// step 4). Each frame, pointer by pointer in the input's order:
//   1. exit / enter when the pointer now hovers another object,
//   2. down, when the pointer went down,
//   3. begin drag (once it moved `dragThreshold` pixels from the press) and drag (each
//      frame it moves); a drag handled elsewhere than the press sends the press its up and
//      takes away its click,
//   4. up, then click (when up lands on what took the down), then end drag,
//      when the pointer went up; a touch that lifted exits the frame after.
// Then a turn of the mouse wheel goes to the scroll handler under the mouse.
// Only the topmost graphic under a pointer is hit (see Raycast). Then the keys move the
// keyboard focus (see FocusNavigator).
class EventSystem : public Component {
 public:
  // Window pixels.
  float dragThreshold = 10.0f;

  // The enabled event system, or null.
  static EventSystem* Current();

  // The topmost raycast target under a window point over every canvas, highest sorting
  // order first, later siblings over earlier ones. Graphics under a group that does not
  // block raycasts, on inactive objects, disabled, or outside a mask above them are passed
  // over. Null when nothing is hit.
  static Graphic* Raycast(glm::vec2 screen);
  // Every target under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screen);
  // Whether a window point is over a UI raycast target.
  static bool IsPointOverUI(glm::vec2 screen);
  // Whether this pointer (or, with -1, any pointer the input knows) is over the UI, or is
  // pressing something of it.
  bool IsPointerOverUI(int pointerId = -1) const;

  FocusNavigator& Focus() { return focus; }
  const FocusNavigator& Focus() const { return focus; }
  // Whether a focused text field has the keyboard: keys are typing, not commands.
  static bool KeyboardTaken();

  // The nearest object from `object` up whose components handle H, or null.
  template <class H>
  static SceneObject* HandlerObject(SceneObject* object);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Record {
    Ref<SceneObject> enter;
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
    glm::vec2 lastPosition{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastMoveDelta{0.0f};
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool seenThisFrame = false;
  };
  void Process(int id, glm::vec2 position, bool wentDown, bool down, bool wentUp);
  void ProcessWheel(const Input& input);
  void Cancel(int id, Record& r);
  void SetHover(Record& r, SceneObject* target, PointerEventData& e);
  PointerEventData MakeEvent(int id, const Record& r, glm::vec2 position, glm::vec2 delta) const;

  std::map<int, Record> records;
  FocusNavigator focus;
};

}  // namespace tw

#include "engine/ui/event_system_impl.h"
