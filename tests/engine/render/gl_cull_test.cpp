#include <gtest/gtest.h>

#include "engine/render/flat_view_fixture.h"
#include "engine/render/mesh_batcher.h"

namespace tw {
namespace {

// Objects wholly outside the view volume are not sent; anything that reaches into the view is
// drawn as before. The view is x and y in [-2, 2], looking along +z from z = -10.
class GlCullTest : public test::FlatViewTest {
 protected:
  // A red cube at the view's centre, always drawn, so an empty frame cannot pass for a cull.
  void SetUp() override {
    FlatViewTest::SetUp();
    Flat({0, 0, 0}, glm::vec3(0.5f), {1, 0, 0, 1});
  }
  struct Sent {
    size_t opaque = 0, seeThrough = 0;
  };
  // The instances a batcher sends for this view.
  Sent Gathered() {
    MeshBatcher batcher;
    batcher.Gather(camera->ViewMatrix(), camera->ProjectionMatrix(1.0f), camera->nearClip, 0.0f);
    Sent sent;
    for (const MeshBatcher::Batch& b : batcher.Opaque()) sent.opaque += b.count;
    for (const MeshBatcher::Batch& b : batcher.Transparent()) sent.seeThrough += b.count;
    return sent;
  }
};

TEST_F(GlCullTest, AnObjectWhollyOutOfViewIsNotSentAndOnePartlyInIsDrawn) {
  struct Case {
    const char* where;
    glm::vec3 position;
    bool inView;
  };
  const Case cases[] = {
      {"over the right edge, half in", {2.0f, 0, 0}, true},
      {"over a corner, a sliver in", {-2.2f, 2.2f, 0}, true},
      {"just past the right edge", {2.3f, 0, 0}, false},
      {"below the view, as a stage rising in", {0, -3.0f, 0}, false},
      {"behind the camera", {0, 0, -12.0f}, false},
      {"beyond the far plane", {0, 0, 2000.0f}, false},
  };
  for (const bool seeThrough : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.where << (seeThrough ? ", see-through" : ", opaque"));
      MeshRenderer& box = Flat(c.position, glm::vec3(0.5f), {0, 1, 0, seeThrough ? 0.5f : 1.0f});
      const size_t shown = c.inView ? 1 : 0;
      const Sent sent = Gathered();
      EXPECT_EQ(sent.opaque, 1 + (seeThrough ? 0 : shown));
      EXPECT_EQ(sent.seeThrough, seeThrough ? shown : 0);
      const Image image = Draw();
      EXPECT_EQ(gl->Renderer().LastDrawCount(), static_cast<int>(1 + (seeThrough ? shown : 0)));
      EXPECT_EQ(At(image, {0, 0, -0.3f}), glm::ivec3(255, 0, 0));
      if (c.inView && !seeThrough) {
        // The part inside the view, a pixel in from its edge.
        const glm::vec3 inside = glm::clamp(c.position, glm::vec3(-1.97f), glm::vec3(1.97f));
        EXPECT_EQ(At(image, inside - glm::vec3(0, 0, 0.3f)), glm::ivec3(0, 255, 0));
      }
      box.Object().SetActive(false);
    }
  }
}

TEST_F(GlCullTest, AnObjectMovingIntoViewShowsInThatFrame) {
  // Some frames first, so what stands has gone into the still mesh, the culled cube with it.
  MeshRenderer& box = Flat({0, -3.0f, 0}, glm::vec3(0.5f), {0, 1, 0, 1});
  const int settle =
      static_cast<int>(MeshBatcher::STILL_AFTER_FRAMES + MeshBatcher::REMAKE_EVERY_FRAMES) + 1;
  DrawFrames(settle);
  ASSERT_GT(stillDraws, 0);
  struct Step {
    glm::vec3 at;
    bool inView;
  };
  const Step steps[] = {{{0, -2.2f, 0}, true}, {{1.0f, 1.0f, 0}, true}, {{0, 3.0f, 0}, false}};
  for (const auto& [at, inView] : steps) {
    SCOPED_TRACE(testing::Message() << "at y " << at.y);
    box.GetTransform().SetLocalPosition(at);
    const Image image = Draw();
    if (inView) {
      const glm::vec3 inside = glm::clamp(at, glm::vec3(-1.97f), glm::vec3(1.97f));
      EXPECT_EQ(At(image, inside - glm::vec3(0, 0, 0.3f)), glm::ivec3(0, 255, 0));
    } else {
      EXPECT_EQ(At(image, {1.0f, 1.0f, -0.3f}), glm::ivec3(0, 0, 0)) << "left behind";
    }
    EXPECT_EQ(At(image, {0, 0, -0.3f}), glm::ivec3(255, 0, 0));
  }
}

}  // namespace
}  // namespace tw
