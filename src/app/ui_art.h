#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace tw {

class Sprite;

// The game screen's button faces and panel art, the stage-select icons, the emblem and the
// language flags: pictures baked at build time (tools/art) and read from the baked art
// folder when a scene first shows them. Every button picture is symmetric about its centre
// except for its icon, because the move buttons turn with the camera and a baked-in light
// direction would turn with them.
namespace UiArt {

enum class Face {
  Move,      // an arrow pointing up; the button is turned to point it
  Undo,      // a hook arrow turning back to the left
  Retry,     // a circular arrow
  Settings,  // a gear
  Menu,      // three bars
};
inline constexpr Face ALL_FACES[] = {Face::Move, Face::Undo, Face::Retry, Face::Settings,
                                     Face::Menu};

// White pictures of the stage-select screens, tinted by the image that shows them.
enum class Icon {
  Lock,     // a closed padlock
  Unlock,   // an open padlock
  Check,    // the cleared mark
  Ring,     // a thin circle
  Back,     // a chevron pointing left
  Forward,  // a chevron pointing right
};
inline constexpr Icon ALL_ICONS[] = {Icon::Lock, Icon::Unlock, Icon::Check,
                                     Icon::Ring, Icon::Back,   Icon::Forward};

// Pixel sizes of the pictures; one pixel is one canvas unit.
inline constexpr int MOVE_BUTTON_SIZE = 210;
inline constexpr int ROUND_BUTTON_SIZE = 170;
inline constexpr int PANEL_SIZE = 600;
inline constexpr int ICON_SIZE = 160;
// The game's emblem: a cube tipping over its edge onto a second one, welded where they
// meet.
inline constexpr int LOGO_SIZE = 420;
inline constexpr int FLAG_WIDTH = 150;
inline constexpr int FLAG_HEIGHT = 100;

// The baked files, relative to the baked art folder, and the size each must have.
std::string ButtonFile(Face face, bool pressed);
glm::ivec2 ButtonSize(Face face);
std::string IconFile(Icon icon);
inline constexpr const char* PANEL_FILE = "ui/move_panel.png";
inline constexpr const char* LOGO_FILE = "ui/logo.png";
// Japan's flag for Japanese, England's cross for English.
std::string FlagFile(bool japanese);

// The pictures, read once per process; null (with a message naming the file) when the
// file is missing or broken.
std::shared_ptr<Sprite> ButtonSprite(Face face, bool pressed);
std::shared_ptr<Sprite> PanelSprite();
std::shared_ptr<Sprite> IconSprite(Icon icon);
std::shared_ptr<Sprite> LogoSprite();

// The language button's pictures, registered by these names.
inline constexpr const char* LANGUAGE_JA_SPRITE = "ui/language_ja";
inline constexpr const char* LANGUAGE_EN_SPRITE = "ui/language_en";
void RegisterLanguageSprites();

}  // namespace UiArt
}  // namespace tw
