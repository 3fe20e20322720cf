/*
 * Follows a language choice from the system setting or the stored preference, through the manager,
 * to the components that show texts and images. Fake targets record each string they are handed,
 * so the tests can check the number and order of updates and not just the last one. The current
 * language is static and outlives the scene objects, so the fixture clears it around each test and
 * tests that imitate a new start clear it themselves. The last two tests leave the components
 * aside and check the table that supplies the texts.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/services/localization/image_localizer.h"
#include "common/services/localization/localize_manager.h"
#include "common/services/localization/localized_text_table.h"
#include "common/services/localization/text_localizer.h"
#include "common/services_fixture.h"
#include "engine/core/log.h"
#include "engine/platform/system_language.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Language = LocalizeManager::Language;

class FakeText : public Component, public ITextTarget {
 public:
  void SetText(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

class FakeImage : public Component, public ISpriteTarget {
 public:
  void SetSprite(const std::string& sprite) override { shown.push_back(sprite); }
  std::vector<std::string> shown;
};

class LocalizationTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    LocalizeManager::ResetCurrentLanguage();
  }
  void TearDown() override {
    SetSystemLanguageOverride(std::nullopt);
    LocalizeManager::ResetCurrentLanguage();
    ServicesTest::TearDown();
  }
  // A start of the program on a device of `systemLanguage`: the manager's first frame.
  Language StartOn(const std::string& systemLanguage) {
    SetSystemLanguageOverride(systemLanguage);
    SceneObject::Create("LocalizeManager").AddComponent<LocalizeManager>();
    Frames(1);
    return LocalizeManager::CurrentLanguage().Value();
  }
  // The data is filled in only after AddComponent has returned, so nothing can be shown while the
  // localizer is being added. Tests have to run a frame before they expect the first text.
  FakeText& LocalizedText(std::vector<LocalizedTextData> data) {
    SceneObject& object = SceneObject::Create("text");
    FakeText& text = object.AddComponent<FakeText>();
    object.AddComponent<TextLocalizer>().dataList = std::move(data);
    return text;
  }
};

TEST_F(LocalizationTest, FirstStartFollowsTheSystemAndStoresNothing) {
  struct Case {
    const char* system;
    Language expected;
  };
  for (Case c : {Case{"ja", Language::Ja}, Case{"en", Language::En}, Case{"fr", Language::En}}) {
    // Each case needs a new engine and no current language, or the result of the case before would
    // carry over. "fr" stands for a system language without texts of its own, which ends in
    // English.
    Engine::Reset();
    LocalizeManager::ResetCurrentLanguage();
    EXPECT_EQ(StartOn(c.system), c.expected) << c.system;
  }
  // Restart also keeps values that were set but not yet saved, so this would catch a language that
  // was written and is still waiting for a save.
  Restart();
  EXPECT_FALSE(StoredHasKey("LANGUAGE_SETTING"));
}

TEST_F(LocalizationTest, AChosenLanguageWinsOverTheSystemAfterARestart) {
  LocalizeManager::SetLanguage(Language::En);
  EXPECT_EQ(PrefsManager::GetString("LANGUAGE_SETTING", ""), "En");
  Restart();
  // With the language in memory cleared, the start below can get "En" only from the stored text,
  // since the system says "ja".
  LocalizeManager::ResetCurrentLanguage();
  EXPECT_EQ(StartOn("ja"), Language::En);
}

TEST_F(LocalizationTest, StoredTextsThatAreNoLanguageAreIgnored) {
  struct Case {
    const char* stored;
    const char* system;
    Language expected;
  };
  // Names count only in their exact spelling, so "ja", "JA" and " En" fall back to the system
  // language. Numbers are accepted too: "0" gives Ja and "1" gives En against the system's choice,
  // while "2" is out of range and falls back. Each system language is picked so that the wrong
  // path would give the other result.
  for (Case c :
       {Case{"ja", "en", Language::En}, Case{"JA", "en", Language::En},
        Case{"", "ja", Language::Ja}, Case{"1", "ja", Language::En}, Case{"0", "en", Language::Ja},
        Case{"2", "ja", Language::Ja}, Case{" En", "ja", Language::Ja}}) {
    PrefsManager::SetString("LANGUAGE_SETTING", c.stored);
    SetSystemLanguageOverride(c.system);
    EXPECT_EQ(LocalizeManager::GetLanguageSetting(), c.expected) << '"' << c.stored << '"';
  }
}

TEST_F(LocalizationTest, AnEarlyElementShowsJapaneseUntilTheManagerStarts) {
  FakeText& text = LocalizedText({{Language::Ja, "リトライ"}, {Language::En, "Retry"}});
  // Both strings arrive by the end of the single frame in StartOn: Japanese while no language is
  // settled, then English from the manager.
  EXPECT_EQ(StartOn("en"), Language::En);
  EXPECT_THAT(text.shown, ElementsAre("リトライ", "Retry"));
}

TEST_F(LocalizationTest, LivingElementsFollowEveryChangeAndGoneOnesDoNot) {
  StartOn("ja");
  FakeText& both = LocalizedText({{Language::Ja, "設定"}, {Language::En, "Settings"}});
  FakeText& onlyJa = LocalizedText({{Language::Ja, "振動"}});
  FakeText& leaving = LocalizedText({{Language::Ja, "閉じる"}, {Language::En, "Close"}});
  Frames(1);
  // The frame after this lets the destruction take effect before the language changes. The
  // reference must not be used from then on, so the test only relies on the changes below not
  // reaching the destroyed element.
  leaving.Object().Destroy();
  Frames(1);

  LocalizeManager::SetLanguage(Language::En);
  LocalizeManager::SetLanguage(Language::En);  // no change, no notice
  LocalizeManager::SetLanguage(Language::Ja);
  // Three entries: the first showing, the change to En and the change back to Ja. Had the repeated
  // En sent a notice, "Settings" would appear twice.
  EXPECT_THAT(both.shown, ElementsAre("設定", "Settings", "設定"));
  // Without an English entry the text stays as it was.
  EXPECT_THAT(onlyJa.shown, ElementsAre("振動", "振動"));
}

TEST_F(LocalizationTest, ImagesFollowTheLanguageToo) {
  SceneObject& object = SceneObject::Create("button");
  FakeImage& image = object.AddComponent<FakeImage>();
  object.AddComponent<ImageLocalizer>().dataList = {{Language::Ja, "lang_ja.png"},
                                                    {Language::En, "lang_en.png"}};
  StartOn("ja");
  LocalizeManager::SetLanguage(Language::En);
  EXPECT_THAT(image.shown, ElementsAre("lang_ja.png", "lang_en.png"));
}

TEST_F(LocalizationTest, ExplicitTargetIsUsedInsteadOfTheObjectsOwn) {
  SceneObject& target = SceneObject::Create("label");
  FakeText& label = target.AddComponent<FakeText>();
  SceneObject& holder = SceneObject::Create("holder");
  TextLocalizer& localizer = holder.AddComponent<TextLocalizer>();
  localizer.dataList = {{Language::Ja, "戻る"}};
  // The holder has no text component of its own, so the string can reach the label only through
  // this call, made before the first frame.
  localizer.SetTarget(&label);
  Frames(1);
  EXPECT_THAT(label.shown, ElementsAre("戻る"));
}

TEST_F(LocalizationTest, ShippedTextsHaveEveryLanguage) {
  LocalizedTextTable table;
  LogCapture log;
  ASSERT_TRUE(table.LoadFile(std::string(TW_TEST_SOURCE_DIR) + "/../content/" +
                             LocalizedTextTable::FILE_NAME));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_GT(table.Count(), 0);
  std::vector<LocalizedTextData> retry = table.Get("game.setting.retry");
  ASSERT_EQ(retry.size(), 2u);
  for (const char* id : {"game.setting.retry", "game.setting.vibration", "title.tapToStart"}) {
    std::vector<LocalizedTextData> entries = table.Get(id);
    ASSERT_EQ(entries.size(), 2u) << id;
    // Two entries alone could also be the same language twice, so the languages are compared as
    // well.
    EXPECT_NE(entries[0].language, entries[1].language) << id;
    EXPECT_FALSE(entries[0].text.empty() || entries[1].text.empty()) << id;
  }
}

TEST_F(LocalizationTest, BrokenTextsAreReportedByFileAndId) {
  struct Case {
    const char* json;
    const char* mentions;
    int kept;
  };
  // One bad entry does not cost the others. In the third case only "Fr" is refused, so "a" stays
  // with its Japanese text beside "b" and the count is 2; in the fourth all of "a" is unusable and
  // 1 is left. LoadText returns false even then, so false does not mean an empty table.
  for (Case c : {Case{"{", "ui.json", 0}, Case{R"({"other":{}})", "\"texts\"", 0},
                 Case{R"({"texts":{"a":{"Ja":"あ","Fr":"a"},"b":{"En":"b"}}})", "\"a\"", 2},
                 Case{R"({"texts":{"a":"just text","b":{"En":"b"}}})", "\"a\"", 1}}) {
    LocalizedTextTable table;
    LogCapture log;
    EXPECT_FALSE(table.LoadText(c.json, "ui.json")) << c.json;
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.json;
    EXPECT_NE(log.Entries()[0].message.find(c.mentions), std::string::npos)
        << log.Entries()[0].message;
    EXPECT_EQ(table.Count(), c.kept) << c.json;
  }
  LocalizedTextTable empty;
  LogCapture log;
  EXPECT_THAT(empty.Get("missing"), IsEmpty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(empty.LoadFile("/nonexistent/texts.json"));
}

}  // namespace
}  // namespace tw
