#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/flat_view_fixture.h"
#include "engine/render/mesh_batcher.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"

namespace tw {
namespace {

// A frame whose scene is the last frame's puts up the picture kept from then instead of
// drawing the scene. Every frame must show what a renderer that has just started (and so
// keeps nothing) draws: while the scene stands, and in the very frame anything in it changes.
class GlFrameReuseTest : public test::FlatViewTest {
 protected:
  void SetUp() override {
    FlatViewTest::SetUp();
    camera->backgroundTop = {0.55f, 0.75f, 0.9f, 1};
    camera->backgroundBottom = {0.9f, 0.85f, 0.7f, 1};
    LookFrom({32, 45, 0});
    // Lit cubes with edge lines, and a see-through one in front, so the picture has shading,
    // silhouettes over the gradient and blending.
    for (int x = -1; x <= 0; ++x) {
      for (int z = -1; z <= 0; ++z) {
        MeshRenderer& cube = Lit({x, 0, z}, {0.9f, 0.85f, 0.7f, 1});
        cube.GetMaterial().SetFloat(Material::FLOAT_EDGE, 0.04f);
        cubes.push_back(&cube);
      }
    }
    glass = &Lit({0.6f, 0.4f, -1.6f}, {0.3f, 0.5f, 1.0f, 0.5f});
  }
  void TearDown() override {
    RenderSettings::I() = RenderSettings{};
    FlatViewTest::TearDown();
  }

  MeshRenderer& Lit(glm::vec3 position, glm::vec4 color) {
    MeshRenderer& r = Flat(position, glm::vec3(1), color);
    r.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 0.0f);
    return r;
  }
  GlRenderer& Renderer() { return gl->Renderer(); }

  // The frames until the kept picture is put up (one draws the scene, the next keeps it, but
  // the batcher making its still mesh is a change too); the picture then.
  Image Kept() {
    constexpr int MOST =
        static_cast<int>(MeshBatcher::STILL_AFTER_FRAMES + MeshBatcher::REMAKE_EVERY_FRAMES) + 3;
    for (int i = 0; i < MOST && !Renderer().ShowedKeptPicture(); ++i) Renderer().Draw();
    EXPECT_TRUE(Renderer().ShowedKeptPicture()) << "the standing scene was drawn again";
    return Renderer().Capture();
  }
  Image Fresh() {
    GlRenderer fresh(gl->GetPlatform());
    EXPECT_TRUE(fresh.Init());
    fresh.Draw();
    EXPECT_FALSE(fresh.ShowedKeptPicture());
    return fresh.Capture();
  }
  // Pixels that differ, with the first of them.
  static std::string Differences(const Image& got, const Image& want) {
    if (got.width != want.width || got.height != want.height) {
      return "sizes " + std::to_string(got.width) + "x" + std::to_string(got.height) + " and " +
             std::to_string(want.width) + "x" + std::to_string(want.height);
    }
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < got.rgba.size(); i += 4) {
      if (std::equal(&got.rgba[i], &got.rgba[i] + 3, &want.rgba[i])) continue;
      if (differ++ == 0) first = i / 4;
    }
    if (differ == 0) return "";
    const auto w = static_cast<size_t>(got.width);
    return std::to_string(differ) + " pixels, the first at " + std::to_string(first % w) + "," +
           std::to_string(first / w);
  }
  static void ExpectSame(const Image& got, const Image& want) {
    EXPECT_EQ(Differences(got, want), "");
  }

  std::vector<MeshRenderer*> cubes;
  MeshRenderer* glass = nullptr;
};

TEST_F(GlFrameReuseTest, AStandingSceneIsPutUpAsItWasDrawn) {
  Renderer().Draw();
  EXPECT_FALSE(Renderer().ShowedKeptPicture());
  const Image drawn = Renderer().Capture();
  ExpectSame(drawn, Fresh());
  // The frame that keeps the picture shows it too.
  Renderer().Draw();
  EXPECT_FALSE(Renderer().ShowedKeptPicture());
  ExpectSame(Renderer().Capture(), drawn);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Renderer().Draw();
    EXPECT_TRUE(Renderer().ShowedKeptPicture());
    EXPECT_EQ(Renderer().LastDrawCount(), 1);
    ExpectSame(Renderer().Capture(), drawn);
  }
}

TEST_F(GlFrameReuseTest, AChangeShowsInTheFrameItHappensAndIsKeptAfterwards) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  RenderSettings& light = RenderSettings::I();
  const Case cases[] = {
      {.what = "a cube fades to see-through",
       .change =
           [this] {
             cubes[3]->GetMaterial().SetColor({0.9f, 0.85f, 0.7f, 0.4f});
           }},
      {.what = "a cube moves",
       .change =
           [this] {
             cubes[0]->GetTransform().SetLocalPosition({-1, 1, -1});
           }},
      {.what = "a cube is turned off", .change = [this] { cubes[1]->SetEnabled(false); }},
      {.what = "the see-through cube's colour changes",
       .change =
           [this] {
             glass->GetMaterial().SetColor({1.0f, 0.3f, 0.2f, 0.5f});
           }},
      {.what = "the background's top colour changes",
       .change =
           [this] {
             camera->backgroundTop = {0.2f, 0.3f, 0.6f, 1};
           }},
      {.what = "the background's bottom colour changes",
       .change =
           [this] {
             camera->backgroundBottom = {0.6f, 0.4f, 0.3f, 1};
           }},
      {.what = "the light dims", .change = [&light] { light.lightIntensity = 0.5f; }},
      {.what = "the light turns",
       .change =
           [&light] {
             light.lightDirection = {-0.6f, -1, 0.2f};
           }},
      {.what = "the sky's ambient changes",
       .change =
           [&light] {
             light.ambientSky = {0.5f, 0.3f, 0.3f};
           }},
      {.what = "the rim strength changes", .change = [&light] { light.rimStrength = 0.8f; }},
      {.what = "the view turns",
       .change =
           [this] {
             LookFrom({50, 200, 0});
           }},
      {.what = "the view zooms", .change = [this] { camera->orthographicSize = 1.5f; }},
      {.what = "the window grows, keeping its shape",
       .change = [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 240, 240); }},
      {.what = "the window takes another shape",
       .change = [] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 200, 120); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image before = Kept();
    c.change();
    Renderer().Draw();
    EXPECT_FALSE(Renderer().ShowedKeptPicture());
    const Image changed = Renderer().Capture();
    EXPECT_NE(Differences(changed, before), "") << "the change does not show";
    ExpectSame(changed, Fresh());
    ExpectSame(Kept(), changed);
  }
}

TEST_F(GlFrameReuseTest, ChangesToAStillMeshShowInTheFrameTheyHappen) {
  // What stands long enough is drawn from the batcher's still mesh; the kept picture is then
  // made of it, and a change breaks it up again.
  const int settle =
      static_cast<int>(MeshBatcher::STILL_AFTER_FRAMES + MeshBatcher::REMAKE_EVERY_FRAMES) + 1;
  DrawFrames(settle);
  ASSERT_GT(stillDraws, 0) << "nothing was drawn from the still mesh";
  const Image settled = Kept();
  ExpectSame(settled, Fresh());
  cubes[2]->GetTransform().SetLocalPosition({-1, 1, 0});
  Renderer().Draw();
  const Image moved = Renderer().Capture();
  ASSERT_NE(Differences(moved, settled), "");
  ExpectSame(moved, Fresh());
}

TEST_F(GlFrameReuseTest, ParticlesAreDrawnEveryFrameTheyShowAndTheSceneIsKeptOnceTheyAreGone) {
  ParticleSettings s;
  s.lifetime = 10.0f;
  s.startSize = s.endSize = 0.6f;
  s.startColor = s.endColor = {1, 0.9f, 0.2f, 1};
  s.spawnBox = {1, 0, 1};
  SceneObject& above = SceneObject::Create("sparks");
  above.GetTransform().SetLocalPosition({0, 1.2f, 0});
  ParticleSystem& sparks = above.AddComponent<ParticleSystem>(s);
  const Image before = Kept();
  // A system with nothing in it leaves the kept picture standing.
  Renderer().Draw();
  EXPECT_TRUE(Renderer().ShowedKeptPicture());

  sparks.Emit(3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Renderer().Draw();
    EXPECT_FALSE(Renderer().ShowedKeptPicture());
    const Image shown = Renderer().Capture();
    ASSERT_NE(Differences(shown, before), "") << "no particle shows";
    ExpectSame(shown, Fresh());
  }
  sparks.Clear();
  Renderer().Draw();
  ExpectSame(Renderer().Capture(), before);
  ExpectSame(Kept(), before);
}

TEST_F(GlFrameReuseTest, TheInterfaceOverAKeptPictureIsThisFramesOwn) {
  // An opaque panel over the middle of the scene; 9 canvas units are a pixel of this window,
  // so its edges lie on whole pixels.
  SceneObject& root = SceneObject::Create("canvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  SceneObject& o = SceneObject::Create("panel", &canvas.GetTransform());
  auto& rect = o.AddComponent<RectTransform>();
  rect.sizeDelta = {360, 360};
  auto& panel = o.AddComponent<UiImage>();
  panel.SetColor({0.8f, 0.1f, 0.1f, 1});
  const Image before = Kept();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {.what = "the panel changes colour",
       .change =
           [&] {
             panel.SetColor({0.1f, 0.6f, 0.2f, 1});
           }},
      {.what = "the panel moves off what it covered",
       .change =
           [&] {
             rect.anchoredPosition = {450, 450};
           }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Renderer().Draw();
    EXPECT_TRUE(Renderer().ShowedKeptPicture()) << "the scene did not change";
    const Image shown = Renderer().Capture();
    EXPECT_NE(Differences(shown, before), "");
    ExpectSame(shown, Fresh());
  }
}

TEST_F(GlFrameReuseTest, ASceneWithoutCameraAndBackIsDrawnAfresh) {
  const Image before = Kept();
  camera->SetEnabled(false);
  Renderer().Draw();
  EXPECT_FALSE(Renderer().ShowedKeptPicture());
  const Image cleared = Renderer().Capture();
  ASSERT_NE(Differences(cleared, before), "");
  ExpectSame(cleared, Fresh());
  // A cube moved while nothing was drawn: it shows where it is now.
  cubes[0]->GetTransform().SetLocalPosition({-1, 1, -1});
  camera->SetEnabled(true);
  Renderer().Draw();
  EXPECT_FALSE(Renderer().ShowedKeptPicture());
  ExpectSame(Renderer().Capture(), Fresh());
}

}  // namespace
}  // namespace tw
