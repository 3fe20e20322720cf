/*
 * Checks the rule that turns vibration requests into pulses: a strength maps to a duration, and an
 * accepted request locks out further ones for a short stretch of real time. The controller's state
 * is static, so the fixture initialises it for each test, after pointing the platform at a
 * recorder whose list of milliseconds the tests compare.
 */
#include "common/services/vibration/vibration_controller.h"

#include <gmock/gmock.h>

#include <vector>

#include "common/services_fixture.h"
#include "engine/platform/rumble.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using VibStrength = VibrationController::VibStrength;

class RecordingRumble : public Rumble {
 public:
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
  std::vector<int> pulses;
};

class VibrationControllerTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    SetPlatformRumble(&rumble);
    VibrationController::Initialize();
  }
  void TearDown() override {
    // The platform holds a pointer to the fixture's member, so it is cleared before the fixture
    // goes.
    SetPlatformRumble(nullptr);
    ServicesTest::TearDown();
  }
  RecordingRumble rumble;
};

TEST_F(VibrationControllerTest, StrengthsBecomeDurations) {
  struct Case {
    VibStrength strength;
    int milliseconds;
  };
  for (Case c : {Case{VibStrength::Weakest, 20}, Case{VibStrength::Weak, 100},
                 Case{VibStrength::Medium, 300}, Case{VibStrength::Strong, 600},
                 Case{VibStrength::Strongest, 1000}, Case{static_cast<VibStrength>(9), 7},
                 Case{static_cast<VibStrength>(-1), 7}}) {
    rumble.pulses.clear();
    // No frame passes between the cases, so without this the lock left by one case would drop the
    // next.
    VibrationController::Initialize();
    VibrationController::Vibrate(c.strength);
    EXPECT_THAT(rumble.pulses, ElementsAre(c.milliseconds)) << static_cast<int>(c.strength);
  }
  EXPECT_EQ(VibrationController::IOSSystemSoundId(VibStrength::Strongest), 1350);
  EXPECT_EQ(VibrationController::IOSSystemSoundId(static_cast<VibStrength>(6)), 1519);
}

TEST_F(VibrationControllerTest, RequestsCloserThanTheThresholdAreDropped) {
  VibrationController::Vibrate(VibStrength::Weakest);
  VibrationController::Vibrate(VibStrength::Strong);  // same frame
  EXPECT_THAT(rumble.pulses, ElementsAre(20));
  Frames(2);  // 0.033 s
  VibrationController::Vibrate(VibStrength::Weak);
  EXPECT_THAT(rumble.pulses, ElementsAre(20));
  Frames(1);  // 0.05 s after the first
  VibrationController::Vibrate(VibStrength::Medium);
  EXPECT_THAT(rumble.pulses, ElementsAre(20, 300));
}

TEST_F(VibrationControllerTest, TheLimitRunsOnRealTimeWhenTheGameIsSlowed) {
  engine().GetTime().SetTimeScale(0.1);
  VibrationController::Vibrate(VibStrength::Weakest);
  // Three frames are 0.05 s of real time but 0.005 s of game time, so a limit on the scaled clock
  // would still drop the second request.
  Frames(3);
  VibrationController::Vibrate(VibStrength::Weakest);
  EXPECT_THAT(rumble.pulses, ElementsAre(20, 20));
}

TEST_F(VibrationControllerTest, SwitchedOffOrNoneNeitherVibratesNorLocks) {
  VibrationController::Vibrate(VibStrength::None);
  EXPECT_TRUE(VibrationController::CanVibrate());
  PrefsManager::SetBool(VibrationController::PREF_KEY_IS_VIBRATION, false);
  VibrationController::Vibrate(VibStrength::Strongest);
  EXPECT_THAT(rumble.pulses, IsEmpty());
  EXPECT_TRUE(VibrationController::CanVibrate());
  PrefsManager::SetBool(VibrationController::PREF_KEY_IS_VIBRATION, true);
  // No frame has run in this test, so this pulse shows that neither refused request left a lock.
  VibrationController::Vibrate(VibStrength::Weak);
  EXPECT_THAT(rumble.pulses, ElementsAre(100));
}

TEST_F(VibrationControllerTest, AFreshEngineDoesNotInheritALock) {
  Frames(30);
  VibrationController::Vibrate(VibStrength::Weak);
  EXPECT_FALSE(VibrationController::CanVibrate());
  Engine::Reset();  // its timer is gone with it
  // Accepted although no frame has run since the Reset, and it starts a lock of the new engine.
  // The request one frame later is dropped, and the one after four frames in total, about 0.067 s,
  // passes, which makes three pulses of 100.
  VibrationController::Vibrate(VibStrength::Weak);
  EXPECT_FALSE(VibrationController::CanVibrate());
  Frames(1);
  VibrationController::Vibrate(VibStrength::Weak);
  EXPECT_FALSE(VibrationController::CanVibrate());  // still the new engine's own lock
  Frames(3);
  VibrationController::Vibrate(VibStrength::Weak);
  EXPECT_THAT(rumble.pulses, ElementsAre(100, 100, 100));
}

}  // namespace
}  // namespace tw
