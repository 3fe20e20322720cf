#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/flat_view_fixture.h"
#include "engine/render/particle_system.h"

namespace tw {
namespace {

// Edge lines, renderers that follow a leader, and particles.
class GlLooksTest : public test::FlatViewTest {};

TEST_F(GlLooksTest, EdgeLinesDarkenOnlyTheBorderAndKeepTheirWidthOnStretchedBoxes) {
  // A wide, flat box: lines are measured in world units, so the long sides get lines as thin
  // as the short ones rather than stretched ones.
  MeshRenderer& box = Flat({0, 0, 0}, {3.0f, 1.0f, 1.0f}, {1, 1, 1, 1});
  box.GetMaterial().SetFloat(Material::FLOAT_EDGE, 0.1f);
  box.GetMaterial().SetColor(Material::COLOR_EDGE, {1, 0, 0, 1});
  const Image image = Draw();
  const glm::ivec3 centre = At(image, {0, 0, -0.5f});
  EXPECT_EQ(centre, glm::ivec3(255, 255, 255));
  // Inside the line near each side; clear of it a little further in.
  for (glm::vec3 p : {glm::vec3(1.47f, 0, -0.5f), glm::vec3(0, 0.47f, -0.5f)}) {
    const glm::ivec3 c = At(image, p);
    EXPECT_GT(c.r, 200) << p.x << "," << p.y;
    EXPECT_LT(c.g, 60) << p.x << "," << p.y;
  }
  for (glm::vec3 p : {glm::vec3(1.3f, 0, -0.5f), glm::vec3(0, 0.3f, -0.5f)}) {
    EXPECT_EQ(At(image, p), glm::ivec3(255, 255, 255)) << p.x << "," << p.y;
  }
}

TEST_F(GlLooksTest, WithoutEdgeWidthNoLinesAreDrawn) {
  Flat({0, 0, 0}, glm::vec3(1.0f), {1, 1, 1, 1});
  EXPECT_EQ(At(Draw(), {0.48f, 0.48f, -0.5f}), glm::ivec3(255, 255, 255));
}

TEST_F(GlLooksTest, AFollowerIsDrawnExactlyWhileItsLeaderIs) {
  MeshRenderer& body = Flat({0, 0, 0}, glm::vec3(1.0f), {0, 0, 1, 1});
  MeshRenderer& mark = Flat({0, 0, -0.6f}, glm::vec3(0.3f), {0, 1, 0, 1});
  mark.SetLeader(&body);
  EXPECT_EQ(At(Draw(), {0, 0, -0.6f}), glm::ivec3(0, 255, 0));

  body.SetEnabled(false);
  EXPECT_FALSE(mark.IsDrawn());
  EXPECT_EQ(At(Draw(), {0, 0, -0.6f}), glm::ivec3(0, 0, 0));

  body.SetEnabled(true);
  mark.SetLeader(nullptr);
  body.SetEnabled(false);
  EXPECT_TRUE(mark.IsDrawn());

  // A leader that is gone hides its followers for good.
  mark.SetLeader(&body);
  body.Object().Destroy();
  Engine::I().Frame(1.0 / 60.0);
  EXPECT_FALSE(mark.IsDrawn());
}

TEST_F(GlLooksTest, ParticlesAreDrawnFacingTheCameraInTheirShapes) {
  struct Case {
    ParticleShape shape;
    bool centreFilled;
  };
  // A ring is hollow apart from a faint fill; discs and squares are solid in the middle.
  for (Case c : {Case{ParticleShape::Disc, true}, Case{ParticleShape::Square, true},
                 Case{ParticleShape::Ring, false}}) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    ParticleSettings s;
    s.burstCount = 1;
    s.looping = false;
    s.duration = 0.0f;
    s.lifetime = 10.0f;
    s.startSize = s.endSize = 2.0f;
    s.startColor = s.endColor = {1, 1, 1, 1};
    s.shape = c.shape;
    SceneObject& o = SceneObject::Create("particles");
    o.AddComponent<ParticleSystem>(s);
    Engine::I().Frame(1.0 / 60.0);
    const Image image = Draw();
    const int centre = At(image, {0, 0, 0}).r;
    if (c.centreFilled) {
      EXPECT_GT(centre, 200);
    } else {
      EXPECT_LT(centre, 100);
      EXPECT_GT(At(image, {0.86f, 0, 0}).r, 200);
    }
    // Outside the sprite nothing is drawn.
    EXPECT_EQ(At(image, {1.5f, 1.5f, 0}), glm::ivec3(0, 0, 0));
    o.Destroy();
    Engine::I().Frame(1.0 / 60.0);
  }
}

}  // namespace
}  // namespace tw
