#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/kit/alpha_model.h"
#include "common/services/localization/localize_manager.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"
#include "game/flow/tutorial_art.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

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
    std::vector<TutorialData> tutorials{{{1, 1, 0}, ja, en}, {{2, 1, 0}, other, nullptr}};
    manager = &SceneObject::Create("Tutorials")
                   .AddComponent<TutorialManager>(
                       tutorials,
                       [](Transform& parent) -> TutorialController& {
                         return TutorialController::Create(parent);
                       },
                       &canvas->GetTransform());
  }
  void TearDown() override {
    UiTest::TearDown();
    LocalizeManager::ResetCurrentLanguage();
    GameStateHandler::ResetForTests();
  }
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
  EXPECT_EQ(back->Alpha(), 0.0f);
  EXPECT_EQ(picture->Alpha(), 0.0f);

  Frames(59);  // 0.98 s: still waiting
  EXPECT_EQ(back->Alpha(), 0.0f);
  Tap({0.0f, 0.0f});  // taps before the fades end do nothing
  Frames(30);         // 1.5 s
  EXPECT_GT(back->Alpha(), 0.0f);
  EXPECT_FALSE(card->CanClose());
  card->OnClose();
  Frames(5);  // 1.6 s
  EXPECT_TRUE(card->CanClose());
  EXPECT_FLOAT_EQ(back->Alpha(), AlphaModel::Alpha);
  EXPECT_FLOAT_EQ(picture->Alpha(), 1.0f);
  EXPECT_EQ(Cards(), 1) << "nothing closed it early";

  Tap({0.0f, 0.0f});  // through the card's own button
  Frames(9);          // 0.14 s
  EXPECT_EQ(Cards(), 0);
  EXPECT_EQ(manager->Instance(), nullptr);
}

TEST_F(TutorialTest, EnglishPlayersGetTheEnglishPicture) {
  LocalizeManager::SetLanguage(LocalizeManager::Language::En);
  GameStateHandler::OnLoad({1, 1, 0});
  EXPECT_EQ(manager->Instance()->TutorialImage()->GetSprite(), en);
  GameStateHandler::OnLoad({2, 1, 0});  // no English picture: the Japanese one
  EXPECT_EQ(manager->Instance()->TutorialImage()->GetSprite(), other);
}

TEST_F(TutorialTest, ADrawnCardIsDrawnWhenItsStageLoadsInTheLanguageShown) {
  std::vector<LocalizeManager::Language> asked;
  std::vector<TutorialData> lazy{{{3, 1, 0}, nullptr, nullptr, [&](LocalizeManager::Language l) {
                                    asked.push_back(l);
                                    return l == LocalizeManager::Language::En ? en : ja;
                                  }}};
  auto& lazyManager = SceneObject::Create("Lazy").AddComponent<TutorialManager>(
      lazy,
      [](Transform& parent) -> TutorialController& { return TutorialController::Create(parent); });
  EXPECT_TRUE(asked.empty());
  GameStateHandler::OnLoad({1, 2, 0});
  EXPECT_TRUE(asked.empty());
  LocalizeManager::SetLanguage(LocalizeManager::Language::En);
  GameStateHandler::OnLoad({3, 1, 0});
  ASSERT_NE(lazyManager.Instance(), nullptr);
  EXPECT_EQ(lazyManager.Instance()->TutorialImage()->GetSprite(), en);
  EXPECT_EQ(asked, std::vector<LocalizeManager::Language>{LocalizeManager::Language::En});
}

TEST(TutorialArtTest, EveryGroupStartHasItsOwnCardInBothLanguages) {
  const int drawnBefore = TutorialArt::DrawCount();
  const auto tutorials = TutorialArt::DefaultTutorials();
  EXPECT_EQ(TutorialArt::DrawCount(), drawnBefore) << "cards are drawn when first shown";
  std::set<int> groups;
  std::set<const Sprite*> pictures;
  for (const TutorialData& t : tutorials) {
    EXPECT_EQ(t.idSet.stageId, 1);
    EXPECT_EQ(t.idSet.subStageId, 0);
    groups.insert(t.idSet.groupId);
    const auto ja = t.SpriteFor(LocalizeManager::Language::Ja);
    const auto en = t.SpriteFor(LocalizeManager::Language::En);
    ASSERT_TRUE(ja && en);
    EXPECT_EQ(ja->Size(), glm::vec2(TutorialArt::WIDTH, TutorialArt::HEIGHT));
    // Drawn once, then kept.
    EXPECT_EQ(t.SpriteFor(LocalizeManager::Language::Ja), ja);
    pictures.insert(ja.get());
    pictures.insert(en.get());
  }
  EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(pictures.size(), 8u);
}

TEST(TutorialArtTest, TheWordsAreDrawnIntoThePicture) {
  using Language = LocalizeManager::Language;
  const Image ja = TutorialArt::Draw(TutorialArt::Card::Lift, Language::Ja);
  const Image en = TutorialArt::Draw(TutorialArt::Card::Lift, Language::En);
  ASSERT_EQ(ja.rgba.size(), en.rgba.size());
  // Text is drawn only in the title band and the caption; the diagrams are the same.
  auto rowsDiffer = [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < ja.width; ++x) {
        const size_t i = (static_cast<size_t>(y) * ja.width + x) * 4;
        for (int c = 0; c < 4; ++c) {
          if (ja.rgba[i + c] != en.rgba[i + c]) return true;
        }
      }
    }
    return false;
  };
  EXPECT_TRUE(rowsDiffer(20, 150));
  EXPECT_FALSE(rowsDiffer(200, 760));
  EXPECT_TRUE(rowsDiffer(800, 1130));
  // The card is opaque in the middle and see-through at the very corner.
  EXPECT_EQ(ja.rgba[(static_cast<size_t>(600) * ja.width + 450) * 4 + 3], 255);
  EXPECT_EQ(ja.rgba[3], 0);
}

}  // namespace
}  // namespace tw
