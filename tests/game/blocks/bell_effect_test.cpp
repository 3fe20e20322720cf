/*
 * Follows one bell ring frame by frame, at full and at half game speed, from scale zero through
 * its two growth phases until its object is gone.
 */
#include <gtest/gtest.h>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "game/blocks/bell_effect_controller.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class BellEffectTest : public EngineTest {};

// Game time, so a slowed game spreads the ring more slowly.
TEST_F(BellEffectTest, GrowsFastThenSlowlyOnGameTimeAndRemovesItself) {
  for (double timeScale : {1.0, 0.5}) {
    SCOPED_TRACE(timeScale);
    engine().GetTime().SetTimeScale(timeScale);
    SceneObject& object = SceneObject::Create("Bell");
    object.GetTransform().SetLocalScale(glm::vec3(3.0f));
    object.AddComponent<BellEffectController>();
    // The object destroys itself during the test, so it is watched through a Ref, which then tests
    // false.
    const Ref<SceneObject> bell(&object);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(0.0f));

    const int first = FramesUntil(
        [&] {
          return bell->GetTransform().LocalScale().x >= BellEffectController::FIRST_SCALE - 1e-4f;
        },
        600);
    // At 60 frames a second, a time scale of 0.5 doubles the expected frame count.
    EXPECT_NEAR(first, BellEffectController::FIRST_DURATION * 60.0 / timeScale, 2);
    const int rest = FramesUntil([&] { return !bell; }, 600);
    // The second wait starts where the first stopped, so their sum is the whole lifetime.
    EXPECT_NEAR(first + rest,
                (BellEffectController::FIRST_DURATION + BellEffectController::LAST_DURATION) *
                    60.0 / timeScale,
                3);
  }
}

}  // namespace
}  // namespace tw::test
