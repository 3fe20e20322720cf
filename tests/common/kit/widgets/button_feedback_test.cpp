/*
 * Presses a button with real taps and records what ButtonSound and ButtonVibration do in answer.
 * Sounds arrive through SEManager's OnPlayed stream and pulses through a recording Rumble, so both
 * end up in plain vectors that the tests compare. The fixture installs both receivers before the
 * first tap and detaches them before its members go away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/kit/kit_ui_fixture.h"
#include "common/kit/widgets/button_sound.h"
#include "common/kit/widgets/button_vibration.h"
#include "common/services/audio/se_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/platform/rumble.h"

namespace tw {
namespace {

using VibStrength = VibrationController::VibStrength;

class RecordingRumble : public Rumble {
 public:
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
  std::vector<int> pulses;
};

// A button with a click sound and a vibration, pressed twice with real taps.
class ButtonFeedbackTest : public test::KitUiTest {
 protected:
  void SetUp() override {
    KitUiTest::SetUp();
    AudioDevice::I().SetEnabled(false);
    SetPlatformRumble(&rumble);
    VibrationController::Initialize();
    SEClipDatabase clips;
    // 2205 samples at 22050 Hz make a click of 0.1 s.
    const std::vector<int16_t> click(2205, 1000);
    for (SEClipName name : {SEClipName::BUTTON_POSITIVE, SEClipName::BUTTON_NEGATIVE}) {
      clips.clipDataList.push_back({name, AudioClip::FromSamples("click", click, 1, 22050), 0.5f});
    }
    SceneObject& managers = SceneObject::Create("SingletonManagerObject");
    se = &managers.AddComponent<SEManager>(clips);
    played = se->OnPlayed().Subscribe([this](const SEClipName& n) { sounds.push_back(n); });
  }
  void TearDown() override {
    // The subscription's callback and the platform both point into this fixture, so they are cut
    // loose before it is destroyed.
    played.Dispose();
    SetPlatformRumble(nullptr);
    KitUiTest::TearDown();
  }

  RecordingRumble rumble;
  SEManager* se = nullptr;
  Subscription played;
  std::vector<SEClipName> sounds;
};

TEST_F(ButtonFeedbackTest, GuardedFeedbackComesOncePerAcceptedPressForcedOnEveryPress) {
  struct Case {
    bool isForce;
    int presses;
  };
  // Unforced, the second tap falls inside the guard and leaves one sound and one pulse of 300;
  // forced, both taps get through and leave two of each.
  for (const Case c : {Case{.isForce = false, .presses = 1}, Case{.isForce = true, .presses = 2}}) {
    sounds.clear();
    rumble.pulses.clear();
    Button& button = MakeButton("Button", {0.0f, 0.0f});
    button.Object().AddComponent<ButtonSound>(SEClipName::BUTTON_NEGATIVE, c.isForce);
    button.Object().AddComponent<ButtonVibration>(VibStrength::Medium, c.isForce);
    Tap({0.0f, 0.0f});
    Frames(18);
    Tap({0.0f, 0.0f});  // 0.33 s later: inside the guard, past the vibration's rate limit
    EXPECT_EQ(sounds,
              std::vector<SEClipName>(static_cast<size_t>(c.presses), SEClipName::BUTTON_NEGATIVE))
        << c.isForce;
    EXPECT_EQ(rumble.pulses, std::vector<int>(static_cast<size_t>(c.presses), 300)) << c.isForce;
    button.Object().Destroy();
    // The guard holds off other buttons too, so 90 frames (1.5 s) pass before the next case taps a
    // new one.
    Frames(90);
  }
}

TEST_F(ButtonFeedbackTest, TheDefaultsAreThePositiveClickAndTheWeakestVibration) {
  Button& button = MakeButton("Button", {0.0f, 0.0f});
  button.Object().AddComponent<ButtonSound>();
  button.Object().AddComponent<ButtonVibration>();
  Tap({0.0f, 0.0f});
  EXPECT_EQ(sounds, std::vector<SEClipName>{SEClipName::BUTTON_POSITIVE});
  EXPECT_EQ(rumble.pulses, std::vector<int>{20});
  EXPECT_EQ(ButtonExtensions::ActionCount(&button), 2) << "both through the guard";
}

}  // namespace
}  // namespace tw
