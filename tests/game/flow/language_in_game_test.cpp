/*
 * Boots one stage under different language settings and compares the tutorial card's title, and in
 * one test the stage label, with the expected text. The first test covers the choice made at start
 * from the stored preference and the system language, the second a change while the game runs. The
 * system override and the current language outlive a test, so the fixture clears them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/services/localization/localize_manager.h"
#include "engine/platform/system_language.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/stage_no_view.h"
#include "game/flow/tutorial_art.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using Language = LocalizeManager::Language;

// The real game scene on stage 2-1, whose tutorial card is the cutter's.
class LanguageInGameTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LocalizeManager::ResetCurrentLanguage();
  }
  void TearDown() override {
    SetSystemLanguageOverride(std::nullopt);
    LocalizeManager::ResetCurrentLanguage();
    GameTest::TearDown();
  }
  // Only the stages and colours of the content passed in are replaced, so a test can supply its
  // own texts.
  bool Boot(GameContent content = {}) {
    StageCatalogue catalogue = Catalogue({{{2, 1, 0}, {"###", "P.."}}});
    content.stages = catalogue.stages;
    content.colors = catalogue.colors;
    if (!BootGame(std::move(content), {2, 1, 0})) return false;
    Frames(2);
    return true;
  }
  // The card's title as shown.
  std::string CardTitle() {
    TutorialManager* tutorials = Find<TutorialManager>();
    // A missing card gives a text that matches no expected title, so the comparison fails with a
    // readable message.
    if (!tutorials || !tutorials->Instance()) return "no card";
    return tutorials->Instance()->TitleText()->GetText();
  }
  // The shown title carries bold tags, although the text table in the second test holds the bare
  // word.
  static std::string Cutter(Language language) {
    return language == Language::Ja ? "<b>カッター</b>" : "<b>Cutter</b>";
  }
};

TEST_F(LanguageInGameTest, TheStoredSettingWinsOverTheSystemLanguage) {
  struct Case {
    std::optional<std::string> stored;
    std::string system;
    Language shown;
  };
  // A system language of "fr" falls back to English. In the last case the result would be Japanese
  // if the lower-case "ja" were accepted as a stored name.
  const Case cases[] = {
      {.stored = std::nullopt, .system = "ja", .shown = Language::Ja},
      {.stored = std::nullopt, .system = "fr", .shown = Language::En},
      {.stored = "En", .system = "ja", .shown = Language::En},
      {.stored = "Ja", .system = "en", .shown = Language::Ja},
      {.stored = "ja", .system = "en", .shown = Language::En},  // not a member name: ignored
  };
  for (const Case& c : cases) {
    Engine::Reset();
    ForgetProcessState();
    // The cases share one data directory, so a preference stored by one would still be there for
    // the next. The new preference and the override have to be set before the boot, which is when
    // they take effect.
    std::filesystem::remove(dataDir / PreferenceStore::FILE_NAME);
    LocalizeManager::ResetCurrentLanguage();
    if (c.stored) PrefsManager::SetString(LocalizeManager::PREF_KEY_LANGUAGE_SETTING, *c.stored);
    SetSystemLanguageOverride(c.system);
    ASSERT_TRUE(Boot());
    const std::string label = c.stored.value_or("none") + " on " + c.system;
    EXPECT_EQ(LocalizeManager::CurrentLanguage().Value(), c.shown) << label;
    EXPECT_EQ(CardTitle(), Cutter(c.shown)) << label;
    EXPECT_EQ(PrefsManager::HasKeyString(LocalizeManager::PREF_KEY_LANGUAGE_SETTING),
              c.stored.has_value())
        << label << ": starting never stores the language";
  }
}

TEST_F(LanguageInGameTest, ChangingTheLanguageSwitchesTheCardAndTheLabelAtOnce) {
  SetSystemLanguageOverride("ja");
  GameContent content;
  ASSERT_TRUE(content.texts.LoadText(
      R"({"texts": {"game.stageNo": {"Ja": "ステージ {0}", "En": "Stage {0}"},
                    "tutorial.cutter.title": {"Ja": "カッター", "En": "Cutter"}}})",
      "test"));
  ASSERT_TRUE(Boot(std::move(content)));
  // This same pointer is read again after the retry, whereas CardTitle looks the card up anew on
  // each call.
  Text* label = Find<StageNoView>()->GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "ステージ 2-1");
  EXPECT_EQ(CardTitle(), Cutter(Language::Ja));

  // No frame runs between this call and the checks, so the texts have to change within the call
  // itself.
  LocalizeManager::SetLanguage(Language::En);
  EXPECT_EQ(label->GetText(), "Stage 2-1");
  EXPECT_EQ(CardTitle(), Cutter(Language::En));
  // Stored as the member name "En", the spelling that the first test shows is accepted at the next
  // start.
  EXPECT_EQ(PrefsManager::GetString(LocalizeManager::PREF_KEY_LANGUAGE_SETTING, ""), "En");

  ASSERT_GE(FramesUntilState(GameStateHandler::GameState::Play), 0);
  GameStateHandler::OnRetry();  // a card and a label made after the change start in English
  ASSERT_GE(FramesUntilState(GameStateHandler::GameState::Initialize, 10), 0);
  Frames(2);
  EXPECT_EQ(label->GetText(), "Stage 2-1");
  EXPECT_EQ(CardTitle(), Cutter(Language::En));
}

}  // namespace
}  // namespace tw
