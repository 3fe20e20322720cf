/*
 * Simulates pointer presses and checks the particle effect that ClickEffect spawns for them. The
 * fixture supplies a camera, two labels and two prefab factories; each factory call appends its
 * name to made, so the list tells which effect was created and how often. One test uses the
 * untouched defaults, the other changes size, lifetime and choice through the panel callbacks
 * before tapping.
 */
#include "common/kit/screens/click_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/kit_ui_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"

namespace tw {
namespace {

class ClickEffectTest : public test::KitUiTest {
 protected:
  void SetUp() override {
    KitUiTest::SetUp();
    camera = &SceneObject::Create("Main Camera").AddComponent<Camera>();
    sizeLabel = &Rect("SizeLabel").Object().AddComponent<Text>();
    lifeLabel = &Rect("LifeTimeLabel").Object().AddComponent<Text>();
    auto prefab = [this](std::string name) {
      // The name is captured by copy, since the factory runs after this helper has returned.
      return [this, name]() -> SceneObject& {
        made.push_back(name);
        SceneObject& o = SceneObject::Create(name);
        o.AddComponent<ParticleSystem>();
        return o;
      };
    };
    effect = &SceneObject::Create("ClickEffect")
                  .AddComponent<ClickEffect>(ClickEffect::Parts{
                      {prefab("sparkle"), prefab("ring")}, sizeLabel, lifeLabel});
  }

  Camera* camera = nullptr;
  Text* sizeLabel = nullptr;
  Text* lifeLabel = nullptr;
  ClickEffect* effect = nullptr;
  std::vector<std::string> made;
};

TEST_F(ClickEffectTest, EachPressPutsTheChosenEffectUnderThePointer) {
  Down({100.0f, 200.0f});
  // One frame passes with the pointer down and another after release, so spawning on both would
  // show up as two entries in made.
  Frames(1);
  Up({100.0f, 200.0f});
  Frames(1);
  EXPECT_EQ(made, std::vector<std::string>{"sparkle"}) << "one effect per press, not per frame";
  SceneObject* spawned = effect->LastEffect();
  ASSERT_NE(spawned, nullptr);
  // The forward vector is added to the screen point before conversion, so its z component serves
  // as the depth.
  const glm::vec3 expected =
      camera->ScreenToWorldPoint(glm::vec3(Screen({100.0f, 200.0f}), 0.0f) + camera->Forward());
  const glm::vec3 at = spawned->GetTransform().Position();
  EXPECT_NEAR(at.x, expected.x, 1e-4f);
  EXPECT_NEAR(at.y, expected.y, 1e-4f);
  EXPECT_NEAR(at.z, expected.z, 1e-4f);
  EXPECT_EQ(spawned->GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(spawned->GetComponent<ParticleSystem>()->settings.lifetime, 0.2f);
}

TEST_F(ClickEffectTest, TheTuningPanelChangesSizeLifetimeAndEffect) {
  effect->OnSliderSizeChange(2.5f);
  effect->OnSliderLifeTimeChange(1.0f);
  // Index 1 picks the second factory, ring; counting starts at 0.
  effect->OnDwopDownChange(1);
  EXPECT_EQ(sizeLabel->GetText(), "サイズ:2.5");
  // A whole number is shown without a decimal part.
  EXPECT_EQ(lifeLabel->GetText(), "生存時間:1");
  Tap({0.0f, 0.0f});
  EXPECT_EQ(made, std::vector<std::string>{"ring"});
  EXPECT_EQ(effect->LastEffect()->GetTransform().LocalScale(), glm::vec3(2.5f));
  EXPECT_FLOAT_EQ(effect->LastEffect()->GetComponent<ParticleSystem>()->settings.lifetime, 1.0f);
}

}  // namespace
}  // namespace tw
