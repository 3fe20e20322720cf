/*
 * Drives SEManager, which shares a fixed set of voices among sound effects, and BGMManager, which
 * runs one music voice with volume and pitch fades. An effect request passes the on/off setting,
 * picks a voice by rotation, idleness and priority, and leaves its volume and priority on that
 * voice. Music requests start fades that advance as frames run, so the tests step frames at 60 per
 * second and read the voice in between. The fixture turns the audio output off; only the
 * missing-device test turns it on again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/services/audio/audio_test_clips.h"
#include "common/services/audio/bgm_focus_pauser.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/bgm_player.h"
#include "common/services/audio/se_manager.h"
#include "common/services_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"

namespace tw {
namespace {

// Effects of half a second (30 frames) and a music loop, on a silent output.
class AudioManagersTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    AudioDevice::I().SetEnabled(false);
    const auto effect = test::ToneClip(0.5);
    for (SEClipName name : {SEClipName::UNDO, SEClipName::FUSION, SEClipName::UNLOCK}) {
      seDatabase.clipDataList.push_back({name, effect, 0.5f});
    }
    // FUSION differs from the 0.5 of the others, so a test can tell a clip's own default from a
    // common one.
    seDatabase.clipDataList[1].defaultVolume = 0.7f;
    bgmDatabase.clipDataList.push_back({BGMClipName::MainGame, test::ToneClip(10.0), 0.5f});
  }

  SceneObject& ManagerObject() {
    SceneObject& o = SceneObject::Create("SingletonManagerObject");
    // The managers have to outlive ReplaceActiveScene in the scene change test.
    o.DontDestroyOnLoad();
    return o;
  }
  SEManager& MakeSE(int voices = 4) {
    return ManagerObject().AddComponent<SEManager>(seDatabase, nullptr, voices);
  }
  BGMManager& MakeBGM(bool playOnAwake = true) {
    return ManagerObject().AddComponent<BGMManager>(bgmDatabase, nullptr, playOnAwake);
  }
  static std::vector<bool> Playing(const SEManager& se) {
    std::vector<bool> out;
    for (const auto& d : se.AudioSourceDataList()) out.push_back(d.Source().IsPlaying());
    return out;
  }

  SEClipDatabase seDatabase;
  BGMClipDatabase bgmDatabase;
};

TEST_F(AudioManagersTest, VoiceChoiceFollowsRotationIdlenessAndPriority) {
  struct Step {
    int priority;
    int expectedVoice;
    int framesBefore = 0;  // 30 frames let every sound end
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The last choice starts at voice 0, so the search begins at voice 1. In the third case voices 0
  // to 3 hold 128, 200, 250 and 100 when 200 is asked for: looking from voice 1 on, voice 3 is the
  // first lower one and is taken. The next request at 128 finds nothing lower and takes voice 0,
  // the next in turn. The fourth case ends the same way: with each voice at 200, the request at
  // 100 lands on voice 1.
  const std::vector<Case> cases{
      {"idle voices are used in turn, starting after voice 0",
       {{128, 1}, {128, 2}, {128, 3}, {128, 0}}},
      {"all busy at equal priority: the voice after the last choice is cut off",
       {{128, 1}, {128, 2}, {128, 3}, {128, 0}, {128, 1}, {128, 2}}},
      {"a higher priority steals the first lower one in rotation order",
       {{200, 1}, {250, 2}, {100, 3}, {128, 0}, {200, 3}, {128, 0}}},
      {"a lower priority never steals from a higher one",
       {{200, 1}, {200, 2}, {200, 3}, {200, 0}, {100, 1}}},
      {"an idle voice beats stealing, and rotation goes on from the last choice",
       {{128, 1}, {128, 2}, {300, 3, 10}, {300, 0}, {300, 1, 25}, {50, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new manager, with nothing playing and the rotation back at voice 0.
    Engine::Reset();
    SEManager& se = MakeSE();
    int i = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(i++));
      // In the last case voices 1 and 2 start at frame 0, voices 3 and 0 at frame 10. At frame 35
      // the first two are past their 30 frames, so the request at 300 gets idle voice 1 and even
      // the one at 50 gets idle voice 2.
      Frames(step.framesBefore);
      se.Play(SEClipName::UNDO, std::nullopt, step.priority);
      EXPECT_EQ(se.LastAudioSourceIdx(), step.expectedVoice);
      EXPECT_TRUE(se.AudioSourceDataList()[step.expectedVoice].Source().IsPlaying());
      EXPECT_EQ(se.AudioSourceDataList()[step.expectedVoice].Priority, step.priority);
    }
  }
}

TEST_F(AudioManagersTest, AVoiceKeepsThePriorityOfItsLastSoundAfterItEnds) {
  SEManager& se = MakeSE();
  se.Play(SEClipName::UNDO, std::nullopt, 300);
  Frames(40);
  EXPECT_FALSE(se.AudioSourceDataList()[1].Source().IsPlaying());
  // An idle voice is taken whatever its priority, so the leftover 300 does not block later
  // requests.
  EXPECT_EQ(se.AudioSourceDataList()[1].Priority, 300);
}

TEST_F(AudioManagersTest, EffectsOffOrNonePlayNothingAndPickNoVoice) {
  SEManager& se = MakeSE();
  PrefsManager::SetBool(SEManager::PREF_KEY_IS_SE, false);
  se.Play(SEClipName::UNDO);
  se.Play(SEClipName::UNDO, 1.0f, 500);
  // Still the starting value: a refused request must not advance the rotation.
  EXPECT_EQ(se.LastAudioSourceIdx(), 0);
  EXPECT_EQ(Playing(se), std::vector<bool>(4, false));

  // Read on every request: switching back on takes effect at the next one.
  PrefsManager::SetBool(SEManager::PREF_KEY_IS_SE, true);
  se.Play(SEClipName::None);
  EXPECT_EQ(se.LastAudioSourceIdx(), 0);
  se.Play(SEClipName::UNDO);
  EXPECT_EQ(se.LastAudioSourceIdx(), 1);
}

TEST_F(AudioManagersTest, AnEffectMissingFromTheTablePicksAVoiceButPlaysNothing) {
  SEManager& se = MakeSE();
  LogCapture log;
  se.Play(SEClipName::CUTTER_UP);
  // The rotation moves on although the table has no clip to play, and nothing is logged.
  EXPECT_EQ(se.LastAudioSourceIdx(), 1);
  EXPECT_EQ(Playing(se), std::vector<bool>(4, false));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioManagersTest, VolumeIsTheRequestedOneOrTheClipDefault) {
  SEManager& se = MakeSE();
  std::vector<SEClipName> played;
  auto sub = se.OnPlayed().Subscribe([&](const SEClipName& n) { played.push_back(n); });
  se.Play(SEClipName::FUSION);
  se.Play(SEClipName::UNDO, 0.36f);
  EXPECT_FLOAT_EQ(se.AudioSourceDataList()[1].Source().GetVolume(), 0.7f);
  EXPECT_FLOAT_EQ(se.AudioSourceDataList()[2].Source().GetVolume(), 0.36f);
  EXPECT_EQ(played, (std::vector<SEClipName>{SEClipName::FUSION, SEClipName::UNDO}));
}

TEST_F(AudioManagersTest, ResetStopsAndEmptiesEveryVoice) {
  SEManager& se = MakeSE();
  // Volume 0.9 and priority 300 differ from the resting 0.5 and 128, so values left behind would
  // show.
  se.Play(SEClipName::UNDO, 0.9f, 300);
  se.Reset();
  for (const auto& d : se.AudioSourceDataList()) {
    EXPECT_FALSE(d.Source().IsPlaying());
    EXPECT_EQ(d.Source().Clip(), nullptr);
    EXPECT_FLOAT_EQ(d.Source().GetVolume(), 0.5f);
    EXPECT_EQ(d.Priority, 128);
  }
}

TEST_F(AudioManagersTest, VoiceCountIsASceneValueAndZeroVoicesPlayNothing) {
  EXPECT_EQ(MakeSE(2).AudioSourceDataList().size(), 2u);
  LogCapture log;
  SEManager& none = MakeSE(0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  none.Play(SEClipName::UNDO);  // must not divide by zero
  EXPECT_EQ(none.LastAudioSourceIdx(), 0);
}

TEST_F(AudioManagersTest, TheManagersAreFoundThroughTheirStaticAccess) {
  SEManager& se = MakeSE();
  BGMManager& bgm = MakeBGM(false);
  EXPECT_EQ(SEManager::I(), &se);
  EXPECT_EQ(BGMManager::I(), &bgm);
}

TEST_F(AudioManagersTest, TheFirstTrackFadesInOverOneSecondWhenTheManagerWakes) {
  BGMManager& bgm = MakeBGM();
  ASSERT_TRUE(bgm.CurrentClipData());
  EXPECT_EQ(bgm.CurrentClipData()->name, BGMClipName::MainGame);
  EXPECT_TRUE(bgm.IsPlaying());
  EXPECT_TRUE(bgm.Voice()->Loop());
  EXPECT_EQ(bgm.Voice()->GetVolume(), 0.0f);
  Frames(30);
  // Half way through, the volume is expected to be past half of its 0.5 target, so the fade rises
  // faster at first than a straight line.
  EXPECT_GT(bgm.Voice()->GetVolume(), 0.25f);
  EXPECT_LT(bgm.Voice()->GetVolume(), 0.5f);
  Frames(31);
  EXPECT_FLOAT_EQ(bgm.Voice()->GetVolume(), 0.5f);
  Frames(200);
  EXPECT_TRUE(bgm.IsPlaying()) << "the music loops";
}

TEST_F(AudioManagersTest, MusicOffAtStartUpStartsNoTrack) {
  PrefsManager::SetBool(BGMManager::PREF_KEY_IS_BGM, false);
  BGMManager& bgm = MakeBGM();
  EXPECT_FALSE(bgm.CurrentClipData());
  EXPECT_FALSE(bgm.IsPlaying());
  // The setting blocks an explicit request as well as the automatic start.
  bgm.Play(BGMClipName::MainGame, 1.0f);
  EXPECT_FALSE(bgm.IsPlaying());
}

TEST_F(AudioManagersTest, AnEmptyMusicTableIsReportedAndStaysSilent) {
  bgmDatabase.clipDataList.clear();
  LogCapture log;
  BGMManager& bgm = MakeBGM();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BGMが1つもありません"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(bgm.IsPlaying());
  bgm.FadeIn(0.5f);  // no current track: nothing to fade to
  Frames(40);
  EXPECT_FALSE(bgm.IsPlaying());
}

TEST_F(AudioManagersTest, AskingForTheCurrentTrackDoesNotRestartItEvenFadedOut) {
  BGMManager& bgm = MakeBGM();
  Frames(70);
  bgm.FadeOut(0.1f);
  Frames(10);
  EXPECT_EQ(bgm.Voice()->GetVolume(), 0.0f);
  EXPECT_TRUE(bgm.IsPlaying()) << "a faded-out track keeps running";
  const double position = bgm.Voice()->Time();
  // For the track that is already current, Play leaves the volume alone as well as the position:
  // 60 frames later it is still silent, and it takes FadeIn to bring it back.
  bgm.Play(BGMClipName::MainGame, 1.0f);
  Frames(60);
  EXPECT_EQ(bgm.Voice()->GetVolume(), 0.0f);
  EXPECT_GT(bgm.Voice()->Time(), position);
  bgm.FadeIn(0.5f);
  Frames(31);
  EXPECT_FLOAT_EQ(bgm.Voice()->GetVolume(), 0.5f);
}

TEST_F(AudioManagersTest, StopFadesOutThenStopsAndTheTrackCanStartAgain) {
  BGMManager& bgm = MakeBGM();
  Frames(70);
  bgm.Stop(0.5f);
  Frames(15);
  EXPECT_TRUE(bgm.IsPlaying());
  // 31 frames in all, one past the 0.5 s fade; the voice stops only once the fade is over.
  Frames(16);
  EXPECT_FALSE(bgm.IsPlaying());
  EXPECT_EQ(bgm.Voice()->GetVolume(), 0.0f);
  // Unlike after FadeOut, the same track is now accepted as a new start, from position 0.
  bgm.Play(BGMClipName::MainGame, 0.5f);
  EXPECT_TRUE(bgm.IsPlaying());
  EXPECT_EQ(bgm.Voice()->Time(), 0.0);
}

TEST_F(AudioManagersTest, ANewFadeFirstCompletesTheRunningOne) {
  BGMManager& bgm = MakeBGM();
  Frames(5);
  // Fading in: completing it lands on the track's volume before the fade-out starts.
  bgm.FadeOut(1.0f);
  // Five frames into the fade-in the volume is still on its way up. FadeOut first jumps it to the
  // full 0.5, and one frame of a 60-frame fade takes off little, hence more than 0.45.
  Frames(1);
  EXPECT_GT(bgm.Voice()->GetVolume(), 0.45f);
  Frames(10);
  // A running Stop completes too, and with it its stop of the voice.
  bgm.Stop(1.0f);
  Frames(5);
  // This call completes the unfinished Stop, so the voice halts here, with no frame run before the
  // checks.
  bgm.FadeIn(1.0f);
  EXPECT_FALSE(bgm.IsPlaying());
  EXPECT_EQ(bgm.Voice()->GetVolume(), 0.0f);
}

TEST_F(AudioManagersTest, PitchChangesAtOnceOrFades) {
  BGMManager& bgm = MakeBGM();
  bgm.ChangePitch(0.5f);
  EXPECT_EQ(bgm.Voice()->GetPitch(), 0.5f);
  // 0.005 s is shorter than a frame (1/60 s), and the pitch is expected at its target without a
  // frame running.
  bgm.FadePitch(1.0f, 0.005f);
  EXPECT_EQ(bgm.Voice()->GetPitch(), 1.0f);
  bgm.FadePitch(0.5f, 1.0f);
  Frames(30);
  EXPECT_GT(bgm.Voice()->GetPitch(), 0.5f);
  EXPECT_LT(bgm.Voice()->GetPitch(), 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(bgm.Voice()->GetPitch(), 0.5f);
  // The pitch fade is not the volume fade: a volume fade leaves it alone.
  bgm.FadePitch(1.0f, 1.0f);
  // Both volume fades start while the pitch fade is under way; if they cut it off, the pitch would
  // rest short of 1.0.
  bgm.FadeOut(0.1f);
  bgm.FadeIn(0.1f);
  Frames(60);
  EXPECT_FLOAT_EQ(bgm.Voice()->GetPitch(), 1.0f);
}

TEST_F(AudioManagersTest, PauseAndUnPauseHoldTheMusic) {
  BGMManager& bgm = MakeBGM();
  Frames(10);
  bgm.Pause();
  EXPECT_FALSE(bgm.IsPlaying());
  const double position = bgm.Voice()->Time();
  Frames(30);
  EXPECT_EQ(bgm.Voice()->Time(), position);
  bgm.UnPause();
  EXPECT_TRUE(bgm.IsPlaying());
}

TEST_F(AudioManagersTest, MusicSurvivesASceneChange) {
  BGMManager& bgm = MakeBGM();
  Frames(10);
  engine().GetWorld().ReplaceActiveScene("Select");
  Frames(10);
  EXPECT_EQ(BGMManager::I(), &bgm);
  EXPECT_TRUE(bgm.IsPlaying());
}

TEST_F(AudioManagersTest, BGMPlayerStartsItsTrackWhenTheSceneStarts) {
  BGMManager& bgm = MakeBGM(false);
  SceneObject::Create("BGMPlayer").AddComponent<BGMPlayer>(BGMClipName::MainGame, 0.5f);
  // Adding the component starts nothing yet; the track begins with the first frame.
  EXPECT_FALSE(bgm.IsPlaying());
  Frames(1);
  EXPECT_TRUE(bgm.IsPlaying());
  Frames(30);
  EXPECT_FLOAT_EQ(bgm.Voice()->GetVolume(), 0.5f);
}

// Without an output device the game goes on silently, and says so once.
class NoAudioDeviceTest : public AudioManagersTest {
 protected:
  void SetUp() override {
    AudioManagersTest::SetUp();
    // Has to follow the base SetUp, which turns the output off. With it on, the unknown device
    // name makes opening fail.
    AudioDevice::I().SetEnabled(true);
    AudioDevice::I().SetDeviceName("tw-no-such-audio-device");
  }
  void TearDown() override {
    // AudioDevice is one shared object, so the name and the flag would carry over into later
    // tests.
    AudioDevice::I().SetDeviceName("");
    AudioDevice::I().SetEnabled(false);
    AudioManagersTest::TearDown();
  }
};

TEST_F(NoAudioDeviceTest, EverythingPlaysSilentlyWithOneLogLine) {
  LogCapture log;
  SEManager& se = MakeSE();
  BGMManager& bgm = MakeBGM();
  // The six requests go to voices 1, 2, 3, 0, 1 and 2, and FUSION then takes 3. All these plays
  // and the music together may log just one warning.
  for (int i = 0; i < 6; ++i) se.Play(SEClipName::UNDO);
  Frames(5);
  se.Play(SEClipName::FUSION);
  bgm.ChangePitch(0.5f);

  EXPECT_FALSE(AudioDevice::I().IsOpen());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Entries()[0].message.find("without sound"), std::string::npos);
  EXPECT_TRUE(bgm.IsPlaying());
  EXPECT_EQ(Playing(se), std::vector<bool>(4, true));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(AudioManagersTest, MusicPausesWhileTheWindowIsAwayAndGoesOnAfter) {
  NullPlatform platform;
  Platform::SetCurrent(&platform);
  BGMManager& bgm = MakeBGM();
  bgm.Object().AddComponent<BGMFocusPauser>();
  engine().RunFrames(2);
  AudioSource* voice = bgm.Voice();
  ASSERT_TRUE(voice->IsPlaying());
  struct Away {
    const char* name;
    bool focused;
    bool minimized;
  };
  // Each case changes one condition alone: losing focus or being minimised is enough to pause.
  for (const Away& a : {Away{.name = "focus lost", .focused = false, .minimized = false},
                        Away{.name = "minimised", .focused = true, .minimized = true}}) {
    SCOPED_TRACE(a.name);
    platform.SetFocused(a.focused);
    platform.SetMinimized(a.minimized);
    engine().RunFrames(1);
    EXPECT_TRUE(voice->IsPaused());
    platform.SetFocused(true);
    platform.SetMinimized(false);
    engine().RunFrames(1);
    EXPECT_TRUE(voice->IsPlaying());
  }
  // Music the game paused itself stays paused when the player comes back.
  bgm.Pause();
  // The voice is already paused when the focus goes, so the pauser must not count it as its own to
  // resume.
  platform.SetFocused(false);
  engine().RunFrames(1);
  platform.SetFocused(true);
  engine().RunFrames(1);
  EXPECT_TRUE(voice->IsPaused());
  // The current platform is a local of this test, so the pointer is cleared before it goes out of
  // scope.
  Platform::SetCurrent(nullptr);
}

}  // namespace
}  // namespace tw
