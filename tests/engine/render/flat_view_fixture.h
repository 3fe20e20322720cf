#pragma once

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw::test {

// A real GL context with a camera looking straight down +z at a 4 x 4 unit view over a black
// background; boxes in flat (unlit) colours, so pixels can be checked exactly.
class FlatViewTest : public EngineTest {
 protected:
  static constexpr glm::ivec2 SIZE{160, 160};

  void SetUp() override {
    EngineTest::SetUp();
    gl = std::make_unique<OffscreenGl>(SIZE);
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
    SceneObject& o = SceneObject::Create("camera");
    camera = &o.AddComponent<Camera>();
    camera->orthographicSize = 2.0f;
    camera->backgroundTop = camera->backgroundBottom = {0, 0, 0, 1};
    o.GetTransform().SetLocalPosition({0, 0, -10});
  }
  void TearDown() override {
    EngineTest::TearDown();
    gl.reset();
  }
  MeshRenderer& Flat(glm::vec3 position, glm::vec3 scale, glm::vec4 color,
                     std::shared_ptr<const Mesh> mesh = Mesh::Cube()) {
    SceneObject& o = SceneObject::Create("box");
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(std::move(mesh));
    r.GetMaterial().SetColor(color);
    r.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
    return r;
  }
  // Turns the camera to these angles, looking at the origin from 10 units away.
  void LookFrom(glm::vec3 eulerAngles) {
    Transform& t = camera->GetTransform();
    t.SetLocalEulerAngles(eulerAngles);
    t.SetLocalPosition(t.Rotation() * glm::vec3(0, 0, -10));
  }
  // Draws `frames` frames. One that puts up the picture kept from an earlier frame draws no
  // mesh: `stillDraws` stays the still mesh draws of the last that drew the scene.
  void DrawFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      gl->Renderer().Draw();
      if (!gl->Renderer().ShowedKeptPicture()) stillDraws = gl->Renderer().LastStillDrawCount();
    }
  }
  Image Draw() {
    gl->Renderer().Draw();
    return gl->Renderer().Capture();
  }
  glm::ivec3 At(const Image& image, glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world, glm::vec2(SIZE));
    const int x = std::clamp(static_cast<int>(s.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(s.y), 0, image.height - 1);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<OffscreenGl> gl;
  Camera* camera = nullptr;
  int stillDraws = 0;
};

}  // namespace tw::test
