#pragma once

#include <memory>

#include "engine/render/image.h"

namespace tw {

class Sprite;

// The game screen's button faces and panel art, drawn in code. Every picture is symmetric
// about its centre except for its icon, because the move buttons turn with the camera and
// a baked-in light direction would turn with them.
namespace UiArt {

enum class Face {
  Move,   // an arrow pointing up; the button is turned to point it
  Undo,   // a hook arrow turning back to the left
  Retry,  // a circular arrow
};

// White pictures of the stage-select screens, tinted by the image that shows them.
enum class Icon {
  Lock,     // a closed padlock
  Unlock,   // an open padlock
  Check,    // the cleared mark
  Ring,     // a thin circle
  Back,     // a chevron pointing left
  Forward,  // a chevron pointing right
};

// Pixel sizes of the pictures; one pixel is one canvas unit.
inline constexpr int MOVE_BUTTON_SIZE = 210;
inline constexpr int ROUND_BUTTON_SIZE = 170;
inline constexpr int PANEL_SIZE = 600;
inline constexpr int ICON_SIZE = 160;

Image DrawButton(Face face, bool pressed);
// The round base under the four move buttons.
Image DrawPanel();

// The same as sprites, drawn once per process.
std::shared_ptr<Sprite> ButtonSprite(Face face, bool pressed);
std::shared_ptr<Sprite> PanelSprite();
Image DrawIcon(Icon icon);
std::shared_ptr<Sprite> IconSprite(Icon icon);

}  // namespace UiArt
}  // namespace tw
