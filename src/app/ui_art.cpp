/*
 * Maps button faces, icons and flags to baked file names and pixel sizes, and loads them through
 * BakedArt. The sprite functions take names and sizes from the same helpers and constants that the
 * header offers, so both agree.
 */
#include "app/ui_art.h"

#include "engine/ui/baked_art.h"
#include "engine/ui/sprite.h"

namespace tw::UiArt {

namespace {
const char* FaceName(Face face) {
  // The order must match Face, since the value is used as an unchecked index: Retry is 2, so its
  // pressed file is "ui/retry_pressed.png".
  static const char* const NAMES[] = {"move", "undo", "retry", "settings", "menu"};
  return NAMES[static_cast<int>(face)];
}
}  // namespace

std::string ButtonFile(Face face, bool pressed) {
  return std::string("ui/") + FaceName(face) + (pressed ? "_pressed" : "") + ".png";
}

glm::ivec2 ButtonSize(Face face) {
  return glm::ivec2(face == Face::Move ? MOVE_BUTTON_SIZE : ROUND_BUTTON_SIZE);
}

std::string IconFile(Icon icon) {
  // In the order of Icon, for the same reason.
  static const char* const NAMES[] = {"lock", "unlock", "check", "ring", "back", "forward"};
  return std::string("ui/icon_") + NAMES[static_cast<int>(icon)] + ".png";
}

std::string FlagFile(bool japanese) {
  return japanese ? "ui/language_ja.png" : "ui/language_en.png";
}

std::shared_ptr<Sprite> ButtonSprite(Face face, bool pressed) {
  return BakedArt::Load(ButtonFile(face, pressed), ButtonSize(face));
}

std::shared_ptr<Sprite> PanelSprite() {
  return BakedArt::Load(PANEL_FILE, glm::ivec2(PANEL_SIZE));
}

std::shared_ptr<Sprite> IconSprite(Icon icon) {
  return BakedArt::Load(IconFile(icon), glm::ivec2(ICON_SIZE));
}

std::shared_ptr<Sprite> LogoSprite() {
  return BakedArt::Load(LOGO_FILE, glm::ivec2(LOGO_SIZE));
}

void RegisterLanguageSprites() {
  for (bool japanese : {true, false}) {
    // The loader copies the flag, as the loop variable is gone when it runs later.
    SpriteRegistry::I().RegisterSource(
        japanese ? LANGUAGE_JA_SPRITE : LANGUAGE_EN_SPRITE, [japanese] {
          return BakedArt::Load(FlagFile(japanese), {FLAG_WIDTH, FLAG_HEIGHT});
        });
  }
}

}  // namespace tw::UiArt
