/*
 * Derives everything about a tutorial card from its enum value: the stage group, the picture path
 * and the text ids. DefaultTutorials combines these into the entries a TutorialManager takes.
 */
#include "game/flow/tutorial_art.h"

#include "engine/ui/baked_art.h"

namespace tw::TutorialArt {

int GroupOf(Card card) {
  // Groups count from 1: Basics (0) gives 1, Spine (3) gives 4.
  return static_cast<int>(card) + 1;
}

const char* NameOf(Card card) {
  // Indexed by the enum value, so the order must match Card.
  static const char* const NAMES[] = {"basics", "cutter", "lift", "spine"};
  return NAMES[static_cast<int>(card)];
}

std::string PictureFile(Card card) {
  return std::string("tutorial/") + NameOf(card) + ".png";
}

std::string TitleTextId(Card card) {
  return std::string("tutorial.") + NameOf(card) + ".title";
}

std::string CaptionTextId(Card card) {
  return std::string("tutorial.") + NameOf(card) + ".caption";
}

std::shared_ptr<Sprite> Picture(Card card) {
  return BakedArt::Load(PictureFile(card), {WIDTH, HEIGHT});
}

std::vector<TutorialData> DefaultTutorials(const TextLookup& texts) {
  std::vector<TutorialData> out;
  for (Card card : ALL_CARDS) {
    TutorialData data;
    data.idSet = IdSet{GroupOf(card), 1, 0};
    // Captures the card by value because the call comes long after this loop has ended.
    data.Load = [card] { return Picture(card); };
    // An empty std::function would throw when called; without a lookup the words stay empty.
    if (texts) {
      data.title = texts(TitleTextId(card));
      data.caption = texts(CaptionTextId(card));
    }
    out.push_back(std::move(data));
  }
  return out;
}

}  // namespace tw::TutorialArt
