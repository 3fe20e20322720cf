#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

enum class Key {
  Left,
  Right,
  Up,
  Down,
  Delete,
  Backspace,
  Z,
  R,
  A,
  W,
  S,
  D,
  LeftBracket,
  RightBracket,
  LeftShift,
  RightShift,
  Escape,
  Return,
  Space,
  Tab,
  Home,
  End,
  PageUp,
  PageDown,
  M,
  H,
  Count
};

// Game controller buttons, by their place on an Xbox-style pad (A bottom, B right, X left,
// Y top).
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// A pointer (mouse or a touch finger) in window pixels, y down.
struct PointerState {
  int id = 0;
  glm::vec2 position{0.0f};
  bool down = false;
  bool wentDown = false;
  bool wentUp = false;
};

// What an input method is composing and has not committed yet (Japanese before the
// conversion is confirmed). `cursor` counts code points into `text`.
struct TextComposition {
  std::string text;
  int cursor = 0;
  bool operator==(const TextComposition&) const = default;
};

// Keyboard and pointer state of the current frame: held, went down, went up; and the text
// typed this frame. Tests inject presses and text; they apply at the next frame's poll, like
// a real event.
class Input {
 public:
  // A key that went down this frame counts as held for it, even if it also went up: a press
  // shorter than a frame (a tap) must still reach code that polls held keys.
  bool GetKey(Key key) const { return held[Index(key)] || down[Index(key)]; }
  bool GetKeyDown(Key key) const { return down[Index(key)]; }
  bool GetKeyUp(Key key) const { return up[Index(key)]; }
  // Went down, or the system repeated it while held (text editing, moving through a list).
  bool GetKeyDownOrRepeat(Key key) const { return down[Index(key)] || repeated[Index(key)]; }

  // UTF-8 text committed this frame, in typing order.
  const std::string& TypedText() const { return typed; }
  const TextComposition& Composition() const { return composition; }

  // Platform side, or injection.
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void InjectKeyDown(Key key) { injected.push_back({key, true}); }
  void InjectKeyUp(Key key) { injected.push_back({key, false}); }
  // Down and up in one frame (a tap).
  void InjectKeyTap(Key key);
  // The system repeats a held key.
  void RepeatKey(Key key);
  void InjectKeyRepeat(Key key) { injected.push_back({key, true, false, true}); }
  void AddText(const std::string& utf8) { typed += utf8; }
  void SetComposition(TextComposition value) { composition = std::move(value); }
  void InjectText(const std::string& utf8) { injectedText.push_back({utf8, std::nullopt}); }
  void InjectComposition(TextComposition value) { injectedText.push_back({"", std::move(value)}); }

  // Game controllers (all connected pads together), with the keys' semantics: a press
  // shorter than a frame still counts as held in its frame.
  bool GetPad(PadButton button) const { return padHeld[Index(button)] || padDown[Index(button)]; }
  bool GetPadDown(PadButton button) const { return padDown[Index(button)]; }
  // The left stick, each axis -1..1 with y up: the farthest it went this frame, so a flick
  // shorter than a frame is still seen.
  glm::vec2 PadStick() const { return stickReach; }
  // A pad was the last thing played with (the screen shows its button glyphs meanwhile).
  bool PadInUse() const { return padInUse; }

  void PressPad(PadButton button);
  void ReleasePad(PadButton button);
  void SetPadStick(glm::vec2 value);
  // Applies at the next frame's poll, like a real event.
  void InjectPad(PadButton button, bool pressed) { injectedPads.push_back({button, pressed}); }
  // Every pad button let go and the stick centred (the last pad was unplugged).
  void ReleasePads();

  void PointerDown(int id, glm::vec2 position);
  void PointerMove(int id, glm::vec2 position);
  void PointerUp(int id, glm::vec2 position);
  void InjectPointer(int id, glm::vec2 position, int action);  // 0 down, 1 move, 2 up
  const std::vector<PointerState>& Pointers() const { return pointers; }

  // Mouse wheel notches turned this frame (y up: away from the player; x right) and where
  // the mouse was, in window pixels.
  glm::vec2 Wheel() const { return wheel; }
  glm::vec2 WheelPosition() const { return wheelPosition; }
  void TurnWheel(glm::vec2 notches, glm::vec2 position);
  // Applies at the next frame's poll, like a real event.
  void InjectWheel(glm::vec2 notches, glm::vec2 position) {
    injectedWheels.push_back({notches, position});
  }

  // Frame loop.
  void BeginFrame();
  void ApplyInjected();
  // Lets go of every key and pointer (focus lost).
  void ReleaseAll();

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static size_t Index(PadButton button) { return static_cast<size_t>(button); }
  struct KeyEvent {
    Key key;
    bool pressed;
    bool tap = false;
    bool repeat = false;
  };
  struct TextEvent {
    std::string text;
    std::optional<TextComposition> composition;
  };
  struct PointerEvent {
    int id;
    glm::vec2 position;
    int action;
  };
  static constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);
  std::array<bool, KEY_COUNT> held{};
  std::array<bool, KEY_COUNT> down{};
  std::array<bool, KEY_COUNT> up{};
  static constexpr size_t PAD_COUNT = static_cast<size_t>(PadButton::Count);
  std::array<bool, PAD_COUNT> padHeld{};
  std::array<bool, PAD_COUNT> padDown{};
  glm::vec2 stick{0.0f};
  glm::vec2 stickReach{0.0f};
  bool padInUse = false;
  std::array<bool, KEY_COUNT> repeated{};
  std::vector<KeyEvent> injected;
  std::vector<TextEvent> injectedText;
  std::string typed;
  TextComposition composition;
  std::vector<PointerEvent> injectedPointers;
  struct PadEvent {
    PadButton button;
    bool pressed;
  };
  std::vector<PadEvent> injectedPads;
  std::vector<PointerState> pointers;
  struct WheelEvent {
    glm::vec2 notches;
    glm::vec2 position;
  };
  std::vector<WheelEvent> injectedWheels;
  glm::vec2 wheel{0.0f};
  glm::vec2 wheelPosition{0.0f};
};

}  // namespace tw
