#pragma once

#include <functional>

namespace tw {

class Button;

// How every button of the game is wired to its action, with one process-wide guard against
// repeated presses: after an accepted press the same button is refused for THRESHOLD and any
// other guarded button for OTHER_THRESHOLD, in game time.
class ButtonExtensions {
 public:
  static constexpr double THRESHOLD = 1.0;
  static constexpr double OTHER_THRESHOLD = 0.5;

  ButtonExtensions() = delete;

  // Guarded: one accepted press runs every action registered on the button, in order.
  // A null button is logged ("buttonがnullです") and nothing is registered.
  static void OnClick(Button* button, std::function<void()> onClick);
  // Unguarded: runs on every press, and counts as the last accepted press for the guard.
  static void OnClickForce(Button* button, std::function<void()> onClick);

  // The button of the last accepted press (null once it is gone) and when it was accepted.
  static Button* PreClickedButton();
  static double PreClickedTime();
  // Guarded actions registered on the button (0 once the button is gone).
  static int ActionCount(const Button* button);
  // Forgets the last accepted press; for tests.
  static void ResetGuard();

 private:
  static void SetEvents(Button& button);
  static void OnClickInternal(Button& button);
};

}  // namespace tw
