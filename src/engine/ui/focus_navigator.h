#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/ref.h"
#include "engine/ui/focusable.h"

namespace tw {

class Input;
class SceneObject;

// Keyboard focus over the UI, so every screen works without a pointer. Tab and Shift+Tab
// step through what can be focused in drawing order (lowest canvas first, parents before
// children); the arrow keys move to the nearest one in their direction, but Left and Right
// turn the pages of a live paged view first, and Up and Down scroll the one scroll view on
// screen with nothing focusable in it (a text) until its end (Page Up and Page Down by
// the view's height, Home and End to its ends); Enter or Space press what has the focus. A
// game controller's d-pad goes as the arrows and its A as Enter. A
// focused text field takes every key but Escape (which ends its editing) and Tab.
//
// The focus ring shows after keyboard use only: a press of the pointer moves the focus
// to what it pressed (or drops it) and hides the ring; the next arrow key shows it again
// where it is before it moves. Things covered by something drawn over their centre cannot
// be focused, so a dialog keeps the keys to itself.
class FocusNavigator {
 public:
  // False in a stage: the arrow keys are the player's moves there.
  bool arrowKeysNavigate = true;

  SceneObject* Focused() const;
  IFocusable* FocusedFocusable() const;
  bool IsRingVisible() const { return ringVisible && Focused(); }
  // Null drops the focus.
  void SetFocus(SceneObject* object, bool showRing = true);

  // What the keys do; also for other devices (a gamepad's pad, buttons and shoulders).
  void FocusNext(bool backwards);
  void Move(MoveDirection direction);
  void Submit();
  // Turns the pages of the live paged view; false when there is none.
  bool Page(int step);
  // Scrolls the one reachable scroll view with nothing focusable in it; false when there is
  // none, or more than one, or it is at that end.
  bool ScrollByKey(MoveDirection direction, ScrollKeyStep step = ScrollKeyStep::Line);

  // Everything that can be focused now, in Tab order.
  static std::vector<SceneObject*> Candidates();

  // The event system's frame: after the pointers, the keys.
  void Update(const Input& input);
  // A pointer went down on `hit` (null: on nothing of the UI).
  void OnPointerDown(SceneObject* hit);
  void Clear();

  static void AddPageHandler(IPageHandler* handler);
  static void RemovePageHandler(IPageHandler* handler);
  static void AddScrollKeyHandler(IScrollKeyHandler* handler);
  static void RemoveScrollKeyHandler(IScrollKeyHandler* handler);

 private:
  Ref<SceneObject> focused;
  bool ringVisible = false;
};

}  // namespace tw
