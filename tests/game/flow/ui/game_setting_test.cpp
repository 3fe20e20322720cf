/*
 * Drives the settings panel in the booted game scene and checks what it does to the stage, the
 * music, the language and the stored preferences. Tests boot a one-floor stage, usually wait for
 * Play, open the panel by its button or Escape, and act through injected pointer and key events,
 * so input routing is covered as well. Waits are counted in frames at 60 per second and chosen to
 * fall between the steps of the panel's animations. While the panel is open the stage must receive
 * no keys; once it has closed they belong to the stage again.
 */
#include <gtest/gtest.h>

#include "app/ui_art.h"
#include "common/kit/button_extensions.h"
#include "common/kit/widgets/button_filler.h"
#include "common/kit/widgets/toggle_controller.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/localization/localize_manager.h"
#include "common/services/prefs_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_setting_canvas_controller.h"
#include "game/flow/game_ui_controller.h"
#include "game/flow/language_button_controller.h"
#include "game/input/input_router.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "select/select_scene.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// The real game scene with its settings panel, driven by taps and keys in the default
// 540x960 window.
class GameSettingTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The guard against quick repeated presses is shared state, so a press in one test could
    // otherwise block the first press of the next.
    ButtonExtensions::ResetGuard();
    LocalizeManager::ResetCurrentLanguage();
  }
  void TearDown() override {
    GameTest::TearDown();
    LocalizeManager::ResetCurrentLanguage();
  }

  // One floor cell: a step along +x falls off it and loses the stage.
  bool Boot() { return BootGame({{{1, 2, 0}, {"#.\n..", "P.\n.."}}}, {1, 2, 0}); }
  // False when the boot fails or when Play is not reached within 200 frames; FramesUntilState
  // gives a negative number in that case.
  bool BootInPlay() {
    if (!Boot()) return false;
    return FramesUntilState(State::Play, 200) >= 0;
  }

  // The component's object must have a RectTransform, as it is used without a check.
  static glm::vec2 Centre(const Component& c) {
    return c.Object().GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // Press and release are sent a frame apart, so a tap takes two frames. Times measured after it
  // returns start slightly later than the press.
  void Tap(glm::vec2 at) {
    engine().GetInput().InjectPointer(1, at, 0);
    Frames(1);
    engine().GetInput().InjectPointer(1, at, 2);
    Frames(1);
  }
  void TapKey(Key key) {
    engine().GetInput().InjectKeyTap(key);
    Frames(1);
  }
  // Frames for `seconds` of game time.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  GameUIController* Ui() { return Find<GameUIController>(); }
  // Null while no panel is open. The scene must be booted first, because the controller is looked
  // up and used directly.
  GameSettingCanvasController* Panel() { return Ui()->Instance(); }
  // Searched by object name, so renaming the button in the scene makes this return null.
  Button* SettingButton() {
    for (Button* b : Ui()->Object().GetComponentsInChildren<Button>()) {
      if (b->Object().Name() == "SettingButton") return b;
    }
    return nullptr;
  }
  // In the panel's order: retry, back to select, close.
  Button* PanelButton(int index) {
    // The panel's buttons are recognised by their ButtonFiller and numbered in child order. Adding
    // or moving one shifts the indices the tests use, and an index past the end throws.
    auto fillers = Panel()->Object().GetComponentsInChildren<ButtonFiller>();
    return fillers.at(static_cast<size_t>(index))->GetComponent<Button>();
  }
  // Music, effects, vibration.
  ToggleController* PanelToggle(int index) {
    // Numbered in child order as well, so index 0 has to stay the music switch.
    auto toggles = Panel()->Object().GetComponentsInChildren<ToggleController>();
    return toggles.at(static_cast<size_t>(index));
  }
  // Opens the panel with the button and lets it show, and the guard pass.
  void OpenPanel() {
    Button* button = SettingButton();
    // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
    ASSERT_NE(button, nullptr);
    Tap(Centre(*button));
    ASSERT_NE(Panel(), nullptr);
    Wait(0.6);
  }
};

TEST_F(GameSettingTest, TheSettingsButtonDoesNothingWhileTheStageIsShown) {
  ASSERT_TRUE(Boot());
  Button* button = SettingButton();
  ASSERT_NE(button, nullptr);
  Wait(0.5);
  // Three ways in are tried before Play: the button, Escape and a direct call. The direct call
  // shows that the controller itself refuses, not just the disabled button.
  Tap(Centre(*button));
  TapKey(Key::Escape);
  Ui()->OpenGameSetting();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(button->Interactable());
  ASSERT_GE(FramesUntilState(State::Play, 200), 0);
  EXPECT_TRUE(button->Interactable());
  Wait(1.1);  // past the guard of the first tap
  Tap(Centre(*button));
  ASSERT_NE(Panel(), nullptr);
  Wait(0.3);
  EXPECT_FLOAT_EQ(Panel()->Object().GetComponentInChildren<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(GameSettingTest, EscapeOpensAndClosesThePanelAndTheStageHearsNoKeyMeanwhile) {
  ASSERT_TRUE(BootInPlay());
  // Taken before the panel opens, to compare with after the key presses.
  const GridPos start = ModelProvider::PlayerModel()->OriginalPlayerPos();
  TapKey(Key::Escape);
  ASSERT_NE(Panel(), nullptr);
  int retries = 0;
  Subscription s = GameStateHandler::OnRetryEvent().Subscribe([&] { ++retries; });
  for (Key key : {Key::Right, Key::Up, Key::Z, Key::R}) {
    engine().GetInput().InjectKeyDown(key);
    // Holds the key for 18 frames, long enough for a held key to reach the stage as well as a
    // short press. The release follows before the next key, so they do not overlap.
    Wait(0.3);
    engine().GetInput().InjectKeyUp(key);
    Frames(1);
  }
  EXPECT_FALSE(InputRouter::IsActionDoing());
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), start);
  EXPECT_EQ(retries, 0);

  TapKey(Key::Escape);
  // Closing takes time: right after Escape the panel still exists but is hiding, and it is gone
  // 0.2 s later.
  EXPECT_TRUE(Panel()->IsHiding());
  Wait(0.2);
  EXPECT_EQ(Panel(), nullptr);
  TapKey(Key::Right);
  EXPECT_TRUE(InputRouter::IsActionDoing()) << "the keys are the stage's again";
}

TEST_F(GameSettingTest, RetryInGameOverReloadsOnceThePanelHasGone) {
  ASSERT_TRUE(BootInPlay());
  // The step to the right falls off the single floor cell, which is how this test reaches
  // GameOver.
  TapKey(Key::Right);
  ASSERT_GE(FramesUntilState(State::GameOver, 300), 0);
  Wait(1.1);
  OpenPanel();
  int retries = 0;
  Subscription s = GameStateHandler::OnRetryEvent().Subscribe([&] { ++retries; });
  Tap(Centre(*PanelButton(0)));
  // 0.2 s of fill, then 0.16 s of hiding.
  Wait(0.3);
  // At 0.3 s the fill is over but the hiding, which ends at 0.36 s, is not, so the retry must
  // still be pending. The next 0.1 s goes past that end, and the retry has then fired exactly
  // once.
  EXPECT_EQ(retries, 0);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->IsHiding());
  Wait(0.1);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(Panel(), nullptr);
  ASSERT_GE(FramesUntilState(State::Initialize, 10), 0);
}

TEST_F(GameSettingTest, BackToSelectLeavesSixTenthsOfASecondAfterTheTapForTheStagesMap) {
  ASSERT_TRUE(BootInPlay());
  OpenPanel();
  Tap(Centre(*PanelButton(1)));
  // Read after the tap has finished. The scene change is expected 0.2 s of fill plus 0.6 s later,
  // and the 0.05 tolerance allows three frames either way.
  const double tapped = engine().GetTime().TimeSinceStart();
  Wait(0.25);  // the fill runs the action
  EXPECT_EQ(GameStateHandler::Current(), State::None);
  ASSERT_GE(
      FramesUntil([this] { return engine().GetWorld().ActiveScene().Name() == "Select"; }, 120), 0);
  EXPECT_NEAR(engine().GetTime().TimeSinceStart() - tapped, 0.2 + 0.6, 0.05);
  Frames(2);
  ASSERT_TRUE(SelectScene::LastArgument());
  // The select scene is told to open on the stages, not the groups, with the stage just left as
  // its target. Nothing was cleared, so there is nothing to unlock.
  EXPECT_FALSE(SelectScene::LastArgument()->IsGroupView);
  EXPECT_EQ(SelectScene::LastArgument()->TargetIdSet, IdSet(1, 2, 0));
  EXPECT_TRUE(SelectScene::LastArgument()->UnlockIdSets.empty());
}

TEST_F(GameSettingTest, MusicOffAndOnWithinASecondResumesTheTrackFadingUp) {
  ASSERT_TRUE(BootInPlay());
  BGMManager* bgm = BGMManager::I();
  ASSERT_NE(bgm, nullptr);
  ASSERT_TRUE(bgm->IsPlaying());
  // The track's own default volume is the level the fade has to return to, so the bounds below are
  // fractions of it.
  const float full = bgm->CurrentClipData()->defaultVolume;
  OpenPanel();
  ToggleController* music = PanelToggle(0);
  Tap(Centre(*music));
  // The default passed in is the opposite of the expected value, so a preference that was not
  // stored fails the check. The other preference checks here work the same way.
  EXPECT_FALSE(PrefsManager::GetBool(BGMManager::PREF_KEY_IS_BGM, true));
  Wait(0.15);
  EXPECT_NEAR(bgm->Voice()->GetVolume(), 0.0f, 1e-4f);
  EXPECT_TRUE(bgm->IsPlaying()) << "the track runs on silently";
  // A position later than this after switching on shows that the track kept running and was not
  // restarted from the beginning.
  const double at = bgm->Voice()->Time();
  Wait(0.5);
  Tap(Centre(*music));
  EXPECT_TRUE(PrefsManager::GetBool(BGMManager::PREF_KEY_IS_BGM, false));
  EXPECT_GT(bgm->Voice()->Time(), at) << "the same track, where it is";
  Wait(0.25);
  const float halfway = bgm->Voice()->GetVolume();
  // Halfway through the fade the volume must be clearly between silent and full, which rules out a
  // jump in either direction.
  EXPECT_GT(halfway, 0.05f * full);
  EXPECT_LT(halfway, 0.95f * full);
  Wait(0.3);
  EXPECT_NEAR(bgm->Voice()->GetVolume(), full, 1e-3f);
}

TEST_F(GameSettingTest, MusicSwitchedOnAfterAStartWithoutItStartsTheGamesTrack) {
  // Has to come before the boot, so that the game starts with music already off and no track is
  // playing.
  PrefsManager::SetBool(BGMManager::PREF_KEY_IS_BGM, false);
  ASSERT_TRUE(BootInPlay());
  BGMManager* bgm = BGMManager::I();
  ASSERT_NE(bgm, nullptr);
  EXPECT_FALSE(bgm->IsPlaying());
  OpenPanel();
  EXPECT_FALSE(PanelToggle(0)->IsOn());
  Tap(Centre(*PanelToggle(0)));
  EXPECT_TRUE(bgm->IsPlaying());
  ASSERT_TRUE(bgm->CurrentClipData());
  EXPECT_EQ(bgm->CurrentClipData()->name, BGMClipName::MainGame);
}

TEST_F(GameSettingTest, TheLanguageButtonCyclesAndThePanelFollowsAtOnce) {
  ASSERT_TRUE(BootInPlay());
  LocalizeManager::SetLanguage(LocalizeManager::Language::Ja);
  OpenPanel();
  LanguageButtonController* language =
      Panel()->Object().GetComponentInChildren<LanguageButtonController>();
  ASSERT_NE(language, nullptr);
  Text* heading = nullptr;
  for (Text* t : Panel()->Object().GetComponentsInChildren<Text>()) {
    // Picks the text by the name of its parent object, since the panel holds several texts.
    if (t->GetTransform().Parent()->Object().Name() == "Heading") heading = t;
  }
  ASSERT_NE(heading, nullptr);
  UiImage* flag = nullptr;
  for (UiImage* i : language->Object().GetComponentsInChildren<UiImage>()) {
    if (i->Object().Name() == "Flag") flag = i;
  }
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(heading->GetText(), "設定");
  EXPECT_EQ(flag->GetSprite(), SpriteRegistry::I().Find(UiArt::LANGUAGE_JA_SPRITE));

  // Heading, flag and button are looked up once and used through both steps, so the open panel has
  // to update in place and not be rebuilt.
  const Button* button = language->GetComponent<Button>();
  struct Step {
    LocalizeManager::Language language;
    const char* heading;
    const char* sprite;
  };
  // The test starts in Japanese, so two presses go to English and back, which shows that the cycle
  // wraps around.
  for (const Step& step : {Step{.language = LocalizeManager::Language::En,
                          .heading = "Settings",
                          .sprite = UiArt::LANGUAGE_EN_SPRITE},
                           Step{.language = LocalizeManager::Language::Ja,
                           .heading = "設定",
                           .sprite = UiArt::LANGUAGE_JA_SPRITE}}) {
    // Every press counts, however quick.
    Tap(Centre(*button));
    EXPECT_EQ(LocalizeManager::CurrentLanguage().Value(), step.language);
    EXPECT_EQ(heading->GetText(), step.heading);
    EXPECT_EQ(flag->GetSprite(), SpriteRegistry::I().Find(step.sprite));
    EXPECT_EQ(PrefsManager::GetString(LocalizeManager::PREF_KEY_LANGUAGE_SETTING, ""),
              LocalizeManager::LanguageName(step.language));
  }
}

TEST_F(GameSettingTest, TheKeyboardAloneSwitchesTheMusicOff) {
  ASSERT_TRUE(BootInPlay());
  TapKey(Key::Escape);
  ASSERT_NE(Panel(), nullptr);
  Wait(0.4);
  // The first Tab only gives the focus a place to start, the music switch; Return then acts on
  // whatever has the focus.
  TapKey(Key::Tab);
  EventSystem* events = Find<EventSystem>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->Focus().Focused(), &PanelToggle(0)->Object()) << "the focus starts on music";
  TapKey(Key::Return);
  EXPECT_FALSE(PanelToggle(0)->IsOn());
  EXPECT_FALSE(PrefsManager::GetBool(BGMManager::PREF_KEY_IS_BGM, true));
}

TEST_F(GameSettingTest, TheArrowKeysMoveThePanelsFocusThenTheStageAgain) {
  ASSERT_TRUE(BootInPlay());
  TapKey(Key::Escape);
  ASSERT_NE(Panel(), nullptr);
  Wait(0.4);
  EventSystem* events = Find<EventSystem>();
  ASSERT_NE(events, nullptr);
  // Without this Tab nothing has the focus yet, and the arrows below would have no starting point.
  TapKey(Key::Tab);
  ASSERT_EQ(events->Focus().Focused(), &PanelToggle(0)->Object());
  TapKey(Key::Down);
  EXPECT_EQ(events->Focus().Focused(), &PanelToggle(1)->Object()) << "down from music";
  TapKey(Key::Up);
  EXPECT_EQ(events->Focus().Focused(), &PanelToggle(0)->Object()) << "and back up";
  EXPECT_FALSE(InputRouter::IsActionDoing());

  TapKey(Key::Escape);
  Wait(0.2);
  ASSERT_EQ(Panel(), nullptr);
  TapKey(Key::Right);
  EXPECT_TRUE(InputRouter::IsActionDoing()) << "the arrows are the stage's moves again";
}

TEST_F(GameSettingTest, TheSwitchesAreInThePreferenceFileOnceThePanelCloses) {
  ASSERT_TRUE(BootInPlay());
  OpenPanel();
  Tap(Centre(*PanelToggle(0)));
  // Music and vibration are switched and effects left alone, so two separate keys have to reach
  // the file.
  Tap(Centre(*PanelToggle(2)));
  TapKey(Key::Escape);
  Wait(0.3);
  // Read back from the file, as the next start would.
  PreferenceStore::Discard();
  // Values are also held in memory by PrefsManager. Unless that cache is emptied too, the reads
  // below would be answered from it and prove nothing about the file.
  PrefsManager::ClearCache();
  EXPECT_FALSE(PrefsManager::GetBool(BGMManager::PREF_KEY_IS_BGM, true));
  EXPECT_FALSE(PrefsManager::GetBool("IS_VIBRATION", true));
}

}  // namespace
}  // namespace tw
