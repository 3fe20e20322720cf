#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/services/localization/text_localizer.h"
#include "game/flow/tutorial_manager.h"

namespace tw {

class Sprite;

// The game's tutorial cards: the first stage of each group shows what that group brings
// in. The pictures are baked at build time by the art tool (tools/art), which renders
// small stages with the game's own scene; the words are interface texts laid over them.
namespace TutorialArt {

enum class Card { Basics, Cutter, Lift, Spine };
inline constexpr Card ALL_CARDS[] = {Card::Basics, Card::Cutter, Card::Lift, Card::Spine};

// The picture's size in pixels (one pixel is one canvas unit).
inline constexpr int WIDTH = 900;
inline constexpr int HEIGHT = 1200;

// The group whose first stage shows the card.
int GroupOf(Card card);
// "basics", "cutter", "lift", "spine".
const char* NameOf(Card card);
// The baked picture, relative to the baked art folder.
std::string PictureFile(Card card);
// The ids of the card's words in the interface texts.
std::string TitleTextId(Card card);
std::string CaptionTextId(Card card);

// The baked picture, read the first time it is asked for; null (logged) when missing.
std::shared_ptr<Sprite> Picture(Card card);

// Every card, with its words looked up by `texts` (an interface text id to its entries).
// A picture is read the first time its card is shown.
using TextLookup = std::function<std::vector<LocalizedTextData>(std::string_view id)>;
std::vector<TutorialData> DefaultTutorials(const TextLookup& texts);

}  // namespace TutorialArt
}  // namespace tw
