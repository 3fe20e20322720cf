#pragma once

namespace tw {

enum class MoveDirection { Left, Right, Up, Down };

// How far a scroll key moves a text: a step (an arrow), a view's height less a step (Page Up,
// Page Down) or all the way to that end (Home, End).
enum class ScrollKeyStep { Line, Page, End };

// What the keyboard can focus (buttons, text fields). Implemented by components; the focus
// navigator finds them on the objects it walks.
class IFocusable {
 public:
  virtual ~IFocusable() = default;
  // Whether it can take the focus now: active, interactable, not faded out.
  virtual bool CanFocus() const = 0;
  virtual void OnFocus() {}
  virtual void OnBlur() {}
  // Enter or Space while it has the focus.
  virtual void OnSubmit() {}
  // While focused it takes every key but Escape and Tab (a text field).
  virtual bool TakesKeyboard() const { return false; }
};

// A paged view: Left and Right turn its pages (and a gamepad's shoulder buttons), whatever
// has the focus. The one enabled last is asked first.
class IPageHandler {
 public:
  virtual ~IPageHandler() = default;
  // False when it cannot page now (hidden, not interactable).
  virtual bool OnPage(int step) = 0;
};

// A scroll view with nothing focusable in it: the arrow keys scroll it before they move the
// focus on.
class IScrollKeyHandler {
 public:
  virtual ~IScrollKeyHandler() = default;
  // Whether it scrolls along that direction's axis and has content hidden on it.
  virtual bool ScrollsWithKey(MoveDirection direction) const = 0;
  // Moves the content that way by `step`; false when already at that end.
  virtual bool OnScrollKey(MoveDirection direction, ScrollKeyStep step) = 0;
};

// A view that moves its content so a focused element inside it can be seen (a scroll view).
class IRevealHandler {
 public:
  virtual ~IRevealHandler() = default;
  virtual void Reveal(class RectTransform& target) = 0;
};

}  // namespace tw
