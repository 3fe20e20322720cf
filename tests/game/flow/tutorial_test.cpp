/*
 * Checks the tutorial card from stage load to closing, and then the tutorial content that ships
 * with the game. Loading a stage through the static GameStateHandler makes the manager look for an
 * entry with that id and build a card under the canvas with the factory it was given. The card
 * waits, fades in and accepts a close only once fully shown, by tap, Enter or Space. The last
 * tests need no scene: they read the default entries and the baked picture files directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "common/kit/alpha_model.h"
#include "common/services/localization/localize_manager.h"
#include "common/services/localization/localized_text_table.h"
#include "engine/input/input.h"
#include "engine/input/key_names.h"
#include "engine/render/image.h"
#include "engine/ui/baked_art.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"
#include "game/flow/tutorial_art.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

using Language = LocalizeManager::Language;

std::vector<LocalizedTextData> Words(const std::string& ja, const std::string& en) {
  return {{Language::Ja, ja}, {Language::En, en}};
}

std::shared_ptr<Sprite> Plain(const std::string& name) {
  const uint8_t white[4] = {255, 255, 255, 255};
  return Sprite::FromRgba(1, 1, white, name);
}

class TutorialTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameStateHandler::ResetForTests();
    LocalizeManager::ResetCurrentLanguage();
    // Two entries are enough to tell cases apart: 1-1-0 has a picture and words, 2-1-0 a picture
    // alone. Stage 1-2-0 is left out and serves as the stage without a card.
    std::vector<TutorialData> tutorials{{.idSet = {1, 1, 0},
                                         .Sprite = ja,
                                         .title = Words("遊び方", "How to play"),
                                         .caption = Words("転がそう", "Roll it")},
                                        {.idSet = {2, 1, 0}, .Sprite = other}};
    manager = &SceneObject::Create("Tutorials")
                   .AddComponent<TutorialManager>(
                       tutorials,
                       [](Transform& parent) -> TutorialController& {
                         return TutorialController::Create(parent);
                       },
                       &canvas->GetTransform());
  }
  // The handler and the language are static and outlive the fixture's objects, so they are reset
  // again for whichever test runs next.
  void TearDown() override {
    UiTest::TearDown();
    LocalizeManager::ResetCurrentLanguage();
    GameStateHandler::ResetForTests();
  }
  // Counts the cards under the canvas, leaving out those already marked for destruction, which can
  // still be among the children until they are removed.
  int Cards() {
    int n = 0;
    for (Transform* t : canvas->GetTransform().Children()) {
      n += t->Object().GetComponent<TutorialController>() && !t->Object().IsDestroying() ? 1 : 0;
    }
    return n;
  }

  std::shared_ptr<Sprite> ja = Plain("ja");
  std::shared_ptr<Sprite> en = Plain("en");
  std::shared_ptr<Sprite> other = Plain("other");
  TutorialManager* manager = nullptr;
};

TEST_F(TutorialTest, OnlyStagesWithAnEntryShowACard) {
  GameStateHandler::OnLoad({1, 2, 0});
  EXPECT_EQ(manager->Instance(), nullptr);
  EXPECT_EQ(Cards(), 0);
  GameStateHandler::OnLoad({1, 1, 0});
  ASSERT_NE(manager->Instance(), nullptr);
  EXPECT_EQ(manager->Instance()->TutorialImage()->GetSprite(), ja);
  EXPECT_EQ(Cards(), 1);
}

TEST_F(TutorialTest, ReloadingReplacesTheCard) {
  GameStateHandler::OnLoad({1, 1, 0});
  // Kept for its address only. The reload below replaces this card, so the pointer must not be
  // dereferenced afterwards.
  TutorialController* first = manager->Instance();
  GameStateHandler::OnLoad({1, 1, 0});  // a retry shows it again
  TutorialController* second = manager->Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  Frames(1);
  EXPECT_EQ(Cards(), 1) << "the old card is gone";
  GameStateHandler::OnLoad({2, 1, 0});
  Frames(1);
  EXPECT_EQ(Cards(), 1);
  EXPECT_EQ(manager->Instance()->TutorialImage()->GetSprite(), other);
}

TEST_F(TutorialTest, TheCardFadesInAndClosesOnlyOnceShown) {
  GameStateHandler::OnLoad({1, 1, 0});
  TutorialController* card = manager->Instance();
  UiImage* back = card->BackImage();
  UiImage* picture = card->TutorialImage();
  // The card exists as soon as the load returns, but starts fully transparent.
  EXPECT_EQ(back->Alpha(), 0.0f);
  EXPECT_EQ(picture->Alpha(), 0.0f);

  Frames(59);  // 0.98 s: still waiting
  EXPECT_EQ(back->Alpha(), 0.0f);
  Tap({0.0f, 0.0f});  // taps before the fades end do nothing
  Frames(30);         // 1.5 s
  EXPECT_GT(back->Alpha(), 0.0f);
  EXPECT_FALSE(card->CanClose());
  // Calls the close handler directly, without the button, to show that the handler itself refuses
  // while CanClose is false. The card count below proves that neither this call nor the earlier
  // tap had an effect.
  card->OnClose();
  Frames(5);  // 1.6 s
  EXPECT_TRUE(card->CanClose());
  // The backdrop stops at its own partial alpha, while the picture goes on to full opacity.
  EXPECT_FLOAT_EQ(back->Alpha(), AlphaModel::Alpha);
  EXPECT_FLOAT_EQ(picture->Alpha(), 1.0f);
  EXPECT_EQ(Cards(), 1) << "nothing closed it early";

  Tap({0.0f, 0.0f});  // through the card's own button
  Frames(9);          // 0.14 s
  EXPECT_EQ(Cards(), 0);
  EXPECT_EQ(manager->Instance(), nullptr);
}

TEST_F(TutorialTest, EnterOrSpaceClosesTheCardOnceShownAsATapDoes) {
  // The second key starts with a fresh load, which works because the first round ended with its
  // card closed.
  for (Key key : {Key::Return, Key::Space}) {
    SCOPED_TRACE(KeyName(key));
    GameStateHandler::OnLoad({1, 1, 0});
    Frames(1);
    // An early key press is dropped, not remembered: after 100 more frames the card can be closed
    // but is still there, and it takes a second press to close it.
    engine().GetInput().InjectKeyTap(key);  // too early: the card is not up yet
    Frames(100);
    ASSERT_TRUE(manager->Instance()->CanClose());
    EXPECT_EQ(Cards(), 1);
    engine().GetInput().InjectKeyTap(key);
    Frames(10);
    EXPECT_EQ(Cards(), 0);
  }
}

TEST_F(TutorialTest, TheWordsAreTextsInTheLanguageShownAndFollowIt) {
  // Set before the load, so the card is built in English and the later switch has something to
  // change.
  LocalizeManager::SetLanguage(Language::En);
  GameStateHandler::OnLoad({1, 1, 0});
  TutorialController* card = manager->Instance();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->TitleText() && card->CaptionText());
  EXPECT_EQ(card->TitleText()->GetText(), "<b>How to play</b>");
  EXPECT_EQ(card->CaptionText()->GetText(), "Roll it");
  Frames(100);  // fully shown: the words fade in with the picture
  EXPECT_TRUE(card->CanClose());
  EXPECT_FLOAT_EQ(card->TitleText()->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(card->CaptionText()->Alpha(), 1.0f);
  // The open card is kept and its texts are rewritten within a frame. The title's bold tags are
  // put around the localized word, so they stay in both languages.
  LocalizeManager::SetLanguage(Language::Ja);
  Frames(1);
  EXPECT_EQ(card->TitleText()->GetText(), "<b>遊び方</b>");
  EXPECT_EQ(card->CaptionText()->GetText(), "転がそう");
  EXPECT_EQ(card->TutorialImage()->GetSprite(), ja) << "one picture for both languages";
}

TEST_F(TutorialTest, APictureToReadIsReadWhenItsStageLoads) {
  int reads = 0;
  // This entry has a Load function in place of a sprite. The counter shows when it runs: not when
  // the manager is built, nor when another stage loads, but once when 3-1-0 does.
  std::vector<TutorialData> lazy{{.idSet = {3, 1, 0}, .Load = [&] {
                                    ++reads;
                                    return other;
                                  }}};
  auto& lazyManager = SceneObject::Create("Lazy").AddComponent<TutorialManager>(
      lazy,
      [](Transform& parent) -> TutorialController& { return TutorialController::Create(parent); });
  // The fixture's own manager hears these loads too. It has no entry for 1-2-0 or 3-1-0, so it
  // adds no card of its own.
  GameStateHandler::OnLoad({1, 2, 0});
  EXPECT_EQ(reads, 0);
  GameStateHandler::OnLoad({3, 1, 0});
  ASSERT_NE(lazyManager.Instance(), nullptr);
  EXPECT_EQ(lazyManager.Instance()->TutorialImage()->GetSprite(), other);
  EXPECT_EQ(reads, 1);
}

TEST_F(TutorialTest, WithoutItsPictureTheCardStillShowsItsWords) {
  // Load returns a null sprite, as when the picture cannot be read. The card must still be built,
  // show its title and finish its fade so that it can be closed.
  std::vector<TutorialData> broken{{.idSet = {3, 1, 0},
                                    .title = Words("リフト", "Lift"),
                                    .Load = [] { return std::shared_ptr<Sprite>(); }}};
  auto& brokenManager = SceneObject::Create("Broken").AddComponent<TutorialManager>(
      broken,
      [](Transform& parent) -> TutorialController& { return TutorialController::Create(parent); },
      &canvas->GetTransform());
  GameStateHandler::OnLoad({3, 1, 0});
  TutorialController* card = brokenManager.Instance();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->TutorialImage()->GetSprite(), nullptr);
  EXPECT_GT(card->TutorialImage()->cornerRadius, 0.0f) << "a plain card under the words";
  EXPECT_EQ(card->TitleText()->GetText(), "<b>リフト</b>");
  Frames(100);
  EXPECT_TRUE(card->CanClose());
}

TEST(TutorialArtTest, EveryGroupStartHasItsOwnPictureAndWordsInBothLanguages) {
  LocalizedTextTable texts;
  ASSERT_TRUE(
      texts.LoadFile(std::filesystem::path(TW_CONTENT_DIR) / LocalizedTextTable::FILE_NAME));
  const auto tutorials =
      TutorialArt::DefaultTutorials([&](std::string_view id) { return texts.Get(id); });
  // Sets drop duplicates, so four groups and four distinct picture pointers at the end mean that
  // no two groups share a picture.
  std::set<int> groups;
  std::set<const Sprite*> pictures;
  for (const TutorialData& t : tutorials) {
    EXPECT_EQ(t.idSet.stageId, 1);
    EXPECT_EQ(t.idSet.subStageId, 0);
    groups.insert(t.idSet.groupId);
    const auto picture = t.Picture();
    ASSERT_TRUE(picture) << t.idSet.ToString();
    EXPECT_EQ(picture->Size(), glm::vec2(TutorialArt::WIDTH, TutorialArt::HEIGHT));
    // A second call must give the same pointer. That also keeps the raw pointers collected below
    // comparable, since the sprites stay alive with their entries.
    EXPECT_EQ(t.Picture(), picture) << "read once, then kept";
    pictures.insert(picture.get());
    for (const auto* words : {&t.title, &t.caption}) {
      std::set<Language> languages;
      for (const LocalizedTextData& entry : *words) {
        // An entry with empty text does not count as a translation, so a blank string fails the
        // comparison below just like a missing language.
        if (!entry.text.empty()) languages.insert(entry.language);
      }
      EXPECT_EQ(languages, (std::set<Language>{Language::Ja, Language::En})) << t.idSet.ToString();
    }
  }
  EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(pictures.size(), 4u);
}

TEST(TutorialArtTest, TheBakedPictureLeavesTheWordBandsPlain) {
  for (TutorialArt::Card card : TutorialArt::ALL_CARDS) {
    const Image image = ReadImage(BakedArt::Directory() / TutorialArt::PictureFile(card));
    // An ASSERT, because the code after it indexes into the pixels and must not run on an image of
    // the wrong width.
    ASSERT_EQ(image.width, TutorialArt::WIDTH) << TutorialArt::NameOf(card);
    // True when the pixels in the rectangle equal its top-left pixel in all four channels. Pixel
    // (x, y) starts at byte (y * width + x) * 4, and the right and bottom edges are exclusive.
    auto plain = [&](glm::vec2 min, glm::vec2 size) {
      const uint8_t* first =
          &image.rgba[(static_cast<size_t>(min.y) * image.width + static_cast<size_t>(min.x)) * 4];
      for (int y = static_cast<int>(min.y); y < static_cast<int>(min.y + size.y); ++y) {
        for (int x = static_cast<int>(min.x); x < static_cast<int>(min.x + size.x); ++x) {
          const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
          if (!std::equal(p, p + 4, first)) return false;
        }
      }
      return true;
    };
    EXPECT_TRUE(plain(TutorialController::TITLE_MIN, TutorialController::TITLE_SIZE))
        << TutorialArt::NameOf(card);
    EXPECT_TRUE(plain(TutorialController::CAPTION_MIN, TutorialController::CAPTION_SIZE))
        << TutorialArt::NameOf(card);
    // The card is opaque in the middle and see-through at the very corner.
    EXPECT_EQ(image.rgba[(static_cast<size_t>(600) * image.width + 450) * 4 + 3], 255);
    // Byte 3 is the alpha of the top-left pixel.
    EXPECT_EQ(image.rgba[3], 0);
  }
}

}  // namespace
}  // namespace tw
