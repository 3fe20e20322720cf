/*
 * Turns keys into display names and names back into keys. The switch in KeyName is the only table:
 * KeyFromName walks the key numbers and compares each name with the one asked for, so a name added
 * to the switch can also be read back.
 */
#include "engine/input/key_names.h"

#include <cctype>

namespace tw {

const char* KeyName(Key key) {
  switch (key) {
    case Key::Left:
      return "Left";
    case Key::Right:
      return "Right";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    case Key::Delete:
      return "Delete";
    case Key::Backspace:
      return "Backspace";
    case Key::Z:
      return "Z";
    case Key::R:
      return "R";
    case Key::A:
      return "A";
    case Key::W:
      return "W";
    case Key::S:
      return "S";
    case Key::D:
      return "D";
    case Key::LeftBracket:
      return "[";
    case Key::RightBracket:
      return "]";
    case Key::LeftShift:
      return "Left Shift";
    case Key::RightShift:
      return "Right Shift";
    case Key::Escape:
      return "Escape";
    case Key::Return:
      return "Return";
    case Key::Space:
      return "Space";
    case Key::M:
      return "M";
    case Key::H:
      return "H";
    case Key::Tab:
      return "Tab";
    case Key::Home:
      return "Home";
    case Key::End:
      return "End";
    case Key::PageUp:
      return "PageUp";
    case Key::PageDown:
      return "PageDown";
    case Key::Count:
      break;
  }
  return "";
}

std::optional<Key> KeyFromName(std::string_view name) {
  auto same = [name](std::string_view other) {
    // Equal lengths first: the loop can then index both texts with one counter, and "Page" does
    // not match "PageUp".
    if (other.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      // The cast matters because tolower is undefined for a negative char.
      if (std::tolower(static_cast<unsigned char>(name[i])) !=
          std::tolower(static_cast<unsigned char>(other[i]))) {
        return false;
      }
    }
    return true;
  };
  // Only numbers below Count are tried, so Count itself is never returned.
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    if (same(KeyName(key))) return key;
  }
  return std::nullopt;
}

}  // namespace tw
