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
  Move,      // an arrow pointing up; the button is turned to point it
  Undo,      // a hook arrow turning back to the left
  Retry,     // a circular arrow
  Settings,  // a gear
  Menu,      // three bars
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

// The game's emblem: a cube tipping over its edge onto a second one, welded where they
// meet. Square, LOGO_SIZE pixels.
inline constexpr int LOGO_SIZE = 420;
Image DrawLogo();
std::shared_ptr<Sprite> LogoSprite();

// The language button's pictures, registered by these names.
inline constexpr const char* LANGUAGE_JA_SPRITE = "ui/language_ja";
inline constexpr const char* LANGUAGE_EN_SPRITE = "ui/language_en";
inline constexpr int FLAG_WIDTH = 150;
inline constexpr int FLAG_HEIGHT = 100;
// Japan's flag; England's cross for English.
Image DrawFlag(bool japanese);
void RegisterLanguageSprites();

}  // namespace UiArt
}  // namespace tw
