/*
 * Runs a ParticleSystem through whole engine frames and checks how many particles are alive, where
 * they are and how they look. A test fills in ParticleSettings, hands them to the fixture to build
 * an object, then advances time in steps of 1/60 s. Emission waits for the first of those steps,
 * so a frame has to pass before there is a particle to read.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class ParticleSystemTest : public test::EngineTest {
 protected:
  ParticleSystem& Make(const ParticleSettings& settings, glm::vec3 at = glm::vec3(0)) {
    SceneObject& o = SceneObject::Create("particles");
    o.GetTransform().SetLocalPosition(at);
    return o.AddComponent<ParticleSystem>(settings);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::I().Frame(1.0 / 60.0);
  }
};

ParticleSettings Burst(int count) {
  ParticleSettings s;
  s.maxParticles = 100;
  s.burstCount = count;
  s.looping = false;
  s.duration = 0.0f;
  s.lifetime = 0.5f;
  return s;
}

TEST_F(ParticleSystemTest, BurstStartsOnTheFirstUpdateWhereTheObjectWasPlacedThen) {
  ParticleSystem& p = Make(Burst(10));
  EXPECT_EQ(p.Count(), 0);
  // Placed after it was made, as a template instance is.
  p.GetTransform().SetLocalPosition({4, 5, 6});
  Frames(1);
  ASSERT_EQ(p.Count(), 10);
  for (const auto& particle : p.Particles()) {
    EXPECT_NEAR(particle.position.x, 4.0f, 1e-4f);
    EXPECT_NEAR(particle.position.y, 5.0f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndADoneBurstRemovesItself) {
  ParticleSettings s = Burst(5);
  s.destroyWhenDone = true;
  ParticleSystem& p = Make(s);
  // The burst deletes its own object, after which p refers to nothing; the Ref turns false instead
  // and can still be asked.
  Ref<SceneObject> object(&p.Object());
  Frames(1);
  Frames(20);  // 0.33 s of a 0.5 s life
  EXPECT_EQ(p.Count(), 5);
  ASSERT_TRUE(object);
  // The last particle dies at 0.5 s and the burst goes with it.
  Frames(12);
  // The burst appears in frame 1, so after 20 + 12 more frames it is 32 / 60 = 0.53 s old.
  EXPECT_FALSE(object) << "a finished burst removes itself";
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateAndStopsAtTheCap) {
  ParticleSettings s;
  s.emissionRate = 30.0f;
  // Longer than the whole run of about 11 s, so no death lowers the count.
  s.lifetime = 100.0f;
  s.maxParticles = 100;
  ParticleSystem& p = Make(s);
  Frames(61);  // the first frame plays, then one second
  EXPECT_NEAR(p.Count(), 30, 1);
  Frames(600);
  // 660 frames at 30 per second would make about 330 particles; the cap holds them at 100.
  EXPECT_EQ(p.Count(), 100);
  p.Stop();
  EXPECT_FALSE(p.IsEmitting());
}

TEST_F(ParticleSystemTest, PrewarmFillsAtOnceAndTheSameSeedRepeats) {
  ParticleSettings s;
  s.emissionRate = 10.0f;
  s.lifetime = 2.0f;
  s.prewarm = true;
  s.spawnBox = {4, 0, 4};
  s.seed = 3;
  ParticleSystem& a = Make(s);
  ParticleSystem& b = Make(s);
  Frames(1);
  // 10 per second over a 2 s life keeps about 20 alive, so 15 leaves some margin.
  EXPECT_GT(a.Count(), 15);
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
  }
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingBurstsAgain) {
  ParticleSystem& p = Make(Burst(6));
  Frames(1);
  p.Object().SetActive(false);
  EXPECT_EQ(p.Count(), 0);
  Frames(5);
  p.Object().SetActive(true);
  Frames(1);
  EXPECT_EQ(p.Count(), 6);
}

TEST_F(ParticleSystemTest, SpriteFadesAndGrowsOverItsLife) {
  ParticleSettings s = Burst(1);
  s.lifetime = 1.0f;
  s.startSize = 0.2f;
  s.endSize = 0.6f;
  s.startColor = {1, 1, 1, 1};
  s.endColor = {1, 1, 1, 0};
  s.fadeIn = 0.2f;
  ParticleSystem& p = Make(s);
  Frames(1);
  ASSERT_EQ(p.Count(), 1);
  // Just born: fading in.
  EXPECT_LT(p.SpriteOf(p.Particles()[0]).color.a, 0.1f);
  p.Simulate(0.5f);
  const ParticleSystem::Sprite mid = p.SpriteOf(p.Particles()[0]);
  // Half of the 1 s life gives 0.2 + 0.4 * 0.5 = 0.4, and the fade-in is already over.
  EXPECT_NEAR(mid.size, 0.4f, 1e-3f);
  EXPECT_NEAR(mid.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, AccelerationAndScaledTime) {
  ParticleSettings s = Burst(1);
  s.lifetime = 10.0f;
  s.acceleration = {0, -10, 0};
  ParticleSystem& p = Make(s);
  Frames(1);
  Engine::I().GetTime().SetTimeScale(0.0);
  Frames(30);
  EXPECT_NEAR(p.Particles()[0].position.y, 0.0f, 1e-5f);
  Engine::I().GetTime().SetTimeScale(1.0);
  Frames(30);
  // Half a second of this acceleration moves the particle 0.5 * 10 * 0.25 = 1.25 down.
  EXPECT_LT(p.Particles()[0].position.y, -1.0f);
}

}  // namespace
}  // namespace tw
