#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/services/localization/localize_manager.h"
#include "engine/render/image.h"
#include "game/flow/tutorial_manager.h"

namespace tw {

class Sprite;

// The tutorial cards' pictures, drawn in code: small isometric diagrams of what a group
// introduces, with a title and a caption in the card's language.
namespace TutorialArt {

enum class Card { Basics, Cutter, Lift, Spine };

inline constexpr int WIDTH = 900;
inline constexpr int HEIGHT = 1200;

// The words on a card.
struct Words {
  std::string title;
  std::string caption;
};
Words WordsFor(Card card, LocalizeManager::Language language);

// Draws a card; text is left out when no font can be loaded.
Image Draw(Card card, LocalizeManager::Language language);
// The card as a sprite, drawn once per card and language.
std::shared_ptr<Sprite> GetSprite(Card card, LocalizeManager::Language language);

// The game's cards: the first stage of each group, for what that group brings in. Each is
// drawn the first time it is shown.
std::vector<TutorialData> DefaultTutorials();

// How many pictures Draw has made in this process.
int DrawCount();

}  // namespace TutorialArt
}  // namespace tw
