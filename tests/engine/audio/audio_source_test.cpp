/*
 * Checks audio voices, mixer groups and clips by counting frames instead of listening. The fixture
 * disables the shared device, so a voice's position moves with the frames the test runs, 1/60 s
 * each, and playing time becomes an exact frame count. The held-device test enables the device for
 * its own cases and disables it again. The clip tests need no engine: they read files, from the
 * shipped sounds or a temporary folder, and check lengths, samples and logged errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_tweens.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

// A clip of `seconds` of a quiet tone at 6 kHz, so one second is 60 frames of the test step.
std::shared_ptr<AudioClip> ToneClip(double seconds) {
  // One frame covers 6000 / 60 = 100 samples, so a clip of 0.5 s has 3000 samples and lasts 30
  // frames.
  const int rate = 6000;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(1000 * std::sin(0.1 * static_cast<double>(i)));
  }
  return AudioClip::FromSamples("tone", std::move(samples), 1, rate);
}

class AudioSourceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioDevice::I().SetEnabled(false);
    voice = &SceneObject::Create("voice").AddComponent<AudioSource>();
  }
  AudioSource* voice = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTimeScaledByPitch) {
  struct Case {
    float pitch;
    int framesPlaying;
  };
  // Playing time is length divided by pitch: 0.5 s at pitch 2 is 0.25 s, or 15 frames, and at
  // pitch 0.5 it is 1 s, or 60.
  for (const Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
    SCOPED_TRACE(c.pitch);
    voice->SetClip(ToneClip(0.5));
    voice->SetPitch(c.pitch);
    voice->Play();
    EXPECT_EQ(FramesUntil([&] { return !voice->IsPlaying(); }), c.framesPlaying);
  }
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowTheAudioClock) {
  engine().GetTime().SetTimeScale(0.1);
  voice->SetClip(ToneClip(0.5));
  voice->Play();
  // A clock that followed the time scale would need 300 frames here.
  EXPECT_EQ(FramesUntil([&] { return !voice->IsPlaying(); }), 30);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsItsPosition) {
  voice->SetClip(ToneClip(0.5));
  voice->SetLoop(true);
  voice->Play();
  Frames(40);
  EXPECT_TRUE(voice->IsPlaying());
  // 40 frames are one pass of 30 plus 10 more, and the position counts from the start of the
  // current pass.
  EXPECT_NEAR(voice->Time(), 10.0 / 60.0, 1e-9);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndStopRewinds) {
  voice->SetClip(ToneClip(1.0));
  voice->Play();
  Frames(10);
  voice->Pause();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_TRUE(voice->IsPaused());
  Frames(100);
  EXPECT_NEAR(voice->Time(), 10.0 / 60.0, 1e-9);
  voice->UnPause();
  // 10 of the clip's 60 frames were played before the pause and the 100 paused ones do not count,
  // so 50 remain.
  EXPECT_EQ(FramesUntil([&] { return !voice->IsPlaying(); }), 50);

  voice->Play();
  Frames(5);
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(voice->Time(), 0.0);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlaysAndANewClipStopsTheOldOne) {
  voice->Play();
  EXPECT_FALSE(voice->IsPlaying());
  voice->SetClip(ToneClip(1.0));
  voice->Play();
  voice->SetClip(ToneClip(1.0));
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheVoice) {
  voice->SetClip(ToneClip(1.0));
  voice->Play();
  voice->Object().SetActive(false);
  // No frame runs in between, so the voice must stop within SetActive itself.
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndPitchStayInRange) {
  voice->SetVolume(3.0f);
  EXPECT_EQ(voice->GetVolume(), 1.0f);
  voice->SetVolume(-1.0f);
  EXPECT_EQ(voice->GetVolume(), 0.0f);
  voice->SetPitch(-2.0f);
  EXPECT_EQ(voice->GetPitch(), 0.0f);
  // NaN compares false with both ends of a range, so plain clamping cannot be relied on; it is
  // expected to become the normal pitch 1, not 0.
  voice->SetPitch(std::nanf(""));
  EXPECT_EQ(voice->GetPitch(), 1.0f);
}

TEST_F(AudioSourceTest, VolumeAndPitchTweensReachTheirEndAndDieWithTheVoice) {
  voice->SetVolume(0.0f);
  Tweens::Fade(*voice, 0.8f, 1.0);
  Tweens::Pitch(*voice, 0.5f, 0.5);
  Frames(30);
  EXPECT_FLOAT_EQ(voice->GetPitch(), 0.5f);
  // A linear fade from 0 to 0.8 would be at 0.4 after 30 of its 60 frames, so the bound of 0.5
  // tells the easing apart.
  EXPECT_GT(voice->GetVolume(), 0.5f);  // eased out: well past half way
  Frames(30);
  EXPECT_FLOAT_EQ(voice->GetVolume(), 0.8f);

  auto fade = Tweens::Fade(*voice, 0.0f, 1.0);
  voice->Object().Destroy();
  // Destroy takes effect at the end of a frame; after that the tween has no voice to write to and
  // must have ended, though its second is not up.
  Frames(2);
  EXPECT_FALSE(fade.IsActive());
}

TEST(AudioMixerGroupTest, EffectiveVolumeMultipliesUpTheTreeAndMuteSilences) {
  auto master = AudioMixerGroup::Create("Master");
  auto music = AudioMixerGroup::Create("BGM", master);
  master->SetVolume(0.5f);
  music->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.25f);
  master->SetMuted(true);
  EXPECT_EQ(music->EffectiveVolume(), 0.0f);
}

TEST(AudioClipTest, LoadsAWavFileAndNamesABrokenOneInTheLog) {
  const auto dir = test::MakeTempDir("tw-audio-clip-test");
  const auto broken = dir / "broken.wav";
  std::ofstream(broken) << "RIFF not really a wave";
  LogCapture log;
  EXPECT_EQ(AudioClip::Load(broken), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Entries()[0].message.find("broken.wav"), std::string::npos);

  AudioClips::SetRoot(dir);
  log.Clear();
  EXPECT_EQ(AudioClips::Get("missing.wav"), nullptr);
  EXPECT_EQ(AudioClips::Get("missing.wav"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a missing file is reported once";
  std::filesystem::remove_all(dir);
}

// The program holds the device back until its first frame is on the screen; a voice started
// meanwhile must still be heard, and one stopped meanwhile must not open it.
TEST_F(AudioSourceTest, AVoiceStartedWhileTheDeviceIsHeldAsksForItOnceReleased) {
  struct Case {
    const char* name;
    bool stopWhileHeld;
    bool opensAfterRelease;
  };
  for (const Case c :
       {Case{.name = "playing", .stopWhileHeld = false, .opensAfterRelease = true},
        Case{.name = "stopped", .stopWhileHeld = true, .opensAfterRelease = false}}) {
    SCOPED_TRACE(c.name);
    AudioDevice& device = AudioDevice::I();
    device.SetEnabled(true);
    device.Hold();
    voice->SetClip(ToneClip(2.0));
    voice->Play();
    Frames(6);
    EXPECT_FALSE(device.IsOpen()) << "held: nothing opens it";
    EXPECT_TRUE(voice->IsPlaying()) << "the game's clock runs on without a device";
    if (c.stopWhileHeld) voice->Stop();
    device.Release();
    Frames(1);
    EXPECT_EQ(device.IsOpen(), c.opensAfterRelease);
    // Six held frames and one after the release make 7 steps, about 0.117 s: the position did not
    // wait for the device.
    EXPECT_NEAR(voice->Time(), c.stopWhileHeld ? 0.0 : 7 * STEP, 1e-9);
    voice->Stop();
    device.SetEnabled(false);
  }
}

// A clip reads its file as it is needed: the header for its length, the samples when a voice
// plays it. A file gone by then is named once and the clip is silent.
TEST(AudioClipTest, AFileIsReadWhenItsLengthAndSamplesAreFirstNeeded) {
  const auto dir = test::MakeTempDir("tw-audio-lazy-test");
  const auto shipped = std::filesystem::path(TW_CONTENT_DIR) / "sounds" / "se_undo.ogg";
  const int64_t shippedFrames = AudioClip::Load(shipped)->Frames();
  struct Case {
    const char* name;
    bool deferred;    // AudioClip::Deferred, else Load (the header read at once)
    bool removeFile;  // before anything more is asked of the clip
    int64_t frames;   // after the samples were asked for
  };
  const Case cases[] = {
      {.name = "loaded", .deferred = false, .removeFile = false, .frames = shippedFrames},
      {.name = "deferred", .deferred = true, .removeFile = false, .frames = shippedFrames},
      {.name = "gone before decoding", .deferred = false, .removeFile = true, .frames = 0},
      {.name = "gone before reading", .deferred = true, .removeFile = true, .frames = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir / "clip.ogg";
    // The cases reuse one path, and a case that keeps its file leaves it for the next, hence the
    // overwrite.
    std::filesystem::copy_file(shipped, file, std::filesystem::copy_options::overwrite_existing);
    const auto clip = c.deferred ? AudioClip::Deferred(file) : AudioClip::Load(file);
    ASSERT_NE(clip, nullptr);
    if (c.removeFile) std::filesystem::remove(file);
    LogCapture log;
    // With the file gone the two ways differ at this point: Load has already read the header,
    // Deferred has not.
    if (!c.removeFile) {
      EXPECT_EQ(clip->Frames(), shippedFrames) << "the header's length";
    }
    const std::vector<int16_t>& samples = clip->Samples();
    // Once decoding was tried the length follows the samples, so a clip whose header was read
    // drops to 0 frames if its file is gone.
    EXPECT_EQ(clip->Frames(), c.frames);
    EXPECT_EQ(samples.size(), static_cast<size_t>(c.frames * clip->Channels()));
    EXPECT_EQ(log.Count(LogLevel::Error), c.removeFile ? 1 : 0);
    if (c.removeFile && !log.Entries().empty()) {
      EXPECT_NE(log.Entries()[0].message.find(file.string()), std::string::npos);
    }
    // For a file never read this is 0 divided by the rate, so the rate must not be 0 even then:
    // the result would be NaN, equal to nothing.
    EXPECT_EQ(clip->Length(), static_cast<double>(c.frames) / clip->SampleRate());
  }
  std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, ReadsTheSamplesOfAShippedSound) {
  const auto clip =
      AudioClip::Load(std::filesystem::path(TW_CONTENT_DIR) / "sounds" / "se_undo.ogg");
  ASSERT_NE(clip, nullptr);
  // These are exact for the shipped file, so a replacement with other channels or another rate
  // needs them changed.
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_GT(clip->Length(), 0.1);
  EXPECT_LT(clip->Length(), 3.0);
}

}  // namespace
}  // namespace tw
