/*
 * Turns press, move and release events into per-frame state. BeginFrame must come first, as it
 * clears the one-frame flags that the event methods then set. ApplyInjected replays queued events
 * through those same methods, so they follow the same rules as direct calls. Held keys and pointer
 * positions carry over between frames.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace tw {

namespace {
// A stick pushed this far counts as played with.
constexpr float STICK_IN_USE = 0.5f;
}  // namespace

void Input::PressKey(Key key) {
  padInUse = false;
  // Only a change from up to down counts, so a second press of a held key sets no new down flag.
  if (!held[Index(key)]) down[Index(key)] = true;
  held[Index(key)] = true;
}

void Input::ReleaseKey(Key key) {
  if (held[Index(key)]) up[Index(key)] = true;
  held[Index(key)] = false;
}

void Input::RepeatKey(Key key) {
  if (held[Index(key)]) repeated[Index(key)] = true;
}

void Input::InjectKeyTap(Key key) {
  injected.push_back({key, true, true});
}

void Input::PressPad(PadButton button) {
  padInUse = true;
  if (!padHeld[Index(button)]) padDown[Index(button)] = true;
  padHeld[Index(button)] = true;
}

void Input::ReleasePad(PadButton button) {
  padHeld[Index(button)] = false;
}

void Input::SetPadStick(glm::vec2 value) {
  stick = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
  // Pushed to 0.9 and back to 0 within a frame, the reach stays 0.9 until BeginFrame resets it to
  // the current position.
  if (glm::length(stick) > glm::length(stickReach)) stickReach = stick;
  if (glm::length(stick) >= STICK_IN_USE) padInUse = true;
}

void Input::ReleasePads() {
  padHeld.fill(false);
  // Clears the reach too, so PadStick reads zero at once rather than after the next BeginFrame.
  stick = stickReach = glm::vec2(0.0f);
  padInUse = false;
}

void Input::PointerDown(int id, glm::vec2 position) {
  padInUse = false;
  auto it = std::find_if(pointers.begin(), pointers.end(), [&](auto& p) { return p.id == id; });
  if (it == pointers.end()) {
    pointers.push_back({id, position, true, true, false});
  } else {
    it->position = position;
    if (!it->down) it->wentDown = true;
    it->down = true;
  }
}

void Input::PointerMove(int id, glm::vec2 position) {
  auto it = std::find_if(pointers.begin(), pointers.end(), [&](auto& p) { return p.id == id; });
  if (it == pointers.end()) {
    // A pointer that moves without being pressed, such as a hovering mouse, is tracked with no
    // press.
    pointers.push_back({id, position, false, false, false});
  } else {
    it->position = position;
  }
}

void Input::PointerUp(int id, glm::vec2 position) {
  auto it = std::find_if(pointers.begin(), pointers.end(), [&](auto& p) { return p.id == id; });
  if (it == pointers.end()) return;
  it->position = position;
  if (it->down) it->wentUp = true;
  it->down = false;
}

void Input::TurnWheel(glm::vec2 notches, glm::vec2 position) {
  // Several turns in one frame add up, while the position is that of the last one.
  wheel += notches;
  wheelPosition = position;
}

void Input::InjectPointer(int id, glm::vec2 position, int action) {
  injectedPointers.push_back({id, position, action});
}

void Input::BeginFrame() {
  down.fill(false);
  up.fill(false);
  padDown.fill(false);
  stickReach = stick;
  repeated.fill(false);
  typed.clear();
  wheel = glm::vec2(0.0f);
  // Lifted touches leave after the frame that reported them.
  std::erase_if(pointers, [](const PointerState& p) { return !p.down && p.wentUp; });
  // Runs after the removal above, which needs wentUp from the previous frame.
  for (auto& p : pointers) {
    p.wentDown = false;
    p.wentUp = false;
  }
}

void Input::ApplyInjected() {
  // Kinds are replayed in a fixed order, so the order of injection holds only within one kind.
  // This decides padInUse: a key press injected together with a pad press leaves it false.
  auto pads = std::move(injectedPads);
  injectedPads.clear();
  for (const PadEvent& e : pads) {
    if (e.pressed) {
      PressPad(e.button);
    } else {
      ReleasePad(e.button);
    }
  }
  auto events = std::move(injected);
  injected.clear();
  for (const KeyEvent& e : events) {
    if (e.repeat) {
      RepeatKey(e.key);
    } else if (e.tap) {
      PressKey(e.key);
      // Tapping a key that was up leaves down and up set but held false, so GetKey is true for
      // this frame only.
      held[Index(e.key)] = false;
      up[Index(e.key)] = true;
    } else if (e.pressed) {
      PressKey(e.key);
    } else {
      ReleaseKey(e.key);
    }
  }
  auto textEvents = std::move(injectedText);
  injectedText.clear();
  for (TextEvent& e : textEvents) {
    if (e.composition) {
      SetComposition(std::move(*e.composition));
    } else {
      AddText(e.text);
    }
  }
  auto pointerEvents = std::move(injectedPointers);
  injectedPointers.clear();
  for (const PointerEvent& e : pointerEvents) {
    if (e.action == 0) PointerDown(e.id, e.position);
    if (e.action == 1) PointerMove(e.id, e.position);
    if (e.action == 2) PointerUp(e.id, e.position);
  }
  auto wheels = std::move(injectedWheels);
  injectedWheels.clear();
  for (const WheelEvent& e : wheels) TurnWheel(e.notches, e.position);
}

void Input::ReleaseAll() {
  // Whatever the input method was composing is gone with the focus.
  composition = {};
  for (size_t i = 0; i < KEY_COUNT; ++i) {
    // Only keys that were held report a release, and the flag lasts until the next BeginFrame.
    if (held[i]) up[i] = true;
    held[i] = false;
  }
  padHeld.fill(false);
  stick = glm::vec2(0.0f);
  // Touches too: a press must not stay stuck after the window lost focus.
  for (auto& p : pointers) {
    if (p.down) p.wentUp = true;
    p.down = false;
  }
}

}  // namespace tw
