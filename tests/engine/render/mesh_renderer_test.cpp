/*
 * Checks which renderers are listed for drawing and in what order, how materials are shared and
 * fall back to defaults, and whether meshes are well formed and found by name. The visible list is
 * shared by the renderers, and enabling, activation, destruction and scene loads all change it, so
 * those tests run inside the engine fixture. Material and mesh tests need no engine and work on
 * the objects directly.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class MeshRendererTest : public test::EngineTest {
 protected:
  // Compares addresses only and never looks into the renderer, so it can also be asked about one
  // that has been destroyed.
  static bool Listed(MeshRenderer* r) {
    const auto& v = MeshRenderer::Visible();
    return std::find(v.begin(), v.end(), r) != v.end();
  }
};

TEST_F(MeshRendererTest, ListedOnlyWhileEnabledOnAnActiveObject) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
  auto& r = child.AddComponent<MeshRenderer>();
  EXPECT_TRUE(Listed(&r));

  r.SetEnabled(false);
  EXPECT_FALSE(Listed(&r));
  r.SetEnabled(true);
  EXPECT_TRUE(Listed(&r));

  // The renderer sits on the child, so this shows that switching off a parent reaches the
  // components below it.
  parent.SetActive(false);
  EXPECT_FALSE(Listed(&r));
  parent.SetActive(true);
  EXPECT_TRUE(Listed(&r));
  // Leaving and returning twice must not have left a second entry, which would draw the object
  // twice.
  EXPECT_EQ(std::count(MeshRenderer::Visible().begin(), MeshRenderer::Visible().end(), &r), 1);

  child.Destroy();
  // Destroy is followed by a frame before the check, to let the removal take place.
  Frames(1);
  EXPECT_FALSE(Listed(&r));
}

// The list keeps the order renderers were enabled in (it is the drawing order), however many
// leave from the middle between two reads.
TEST_F(MeshRendererTest, VisibleKeepsTheOrderOfEnabling) {
  std::vector<MeshRenderer*> r;
  for (int i = 0; i < 6; ++i) r.push_back(&SceneObject::Create("o").AddComponent<MeshRenderer>());
  r[1]->SetEnabled(false);
  r[4]->Object().SetActive(false);
  EXPECT_EQ(MeshRenderer::Visible(), (std::vector{r[0], r[2], r[3], r[5]}));
  // No read happens between these four changes, so the list has to absorb them together. From 0,
  // 2, 3, 5 the renderers 0 and 3 leave, then 1 and 0 join at the end in the order they were
  // enabled, giving 2, 5, 1, 0.
  r[0]->SetEnabled(false);
  r[1]->SetEnabled(true);
  r[3]->SetEnabled(false);
  r[0]->SetEnabled(true);
  EXPECT_EQ(MeshRenderer::Visible(), (std::vector{r[2], r[5], r[1], r[0]}));
  // Even when it leaves and returns between two reads, a renderer loses its old place and goes to
  // the end.
  r[5]->SetEnabled(false);
  r[5]->SetEnabled(true);
  EXPECT_EQ(MeshRenderer::Visible(), (std::vector{r[2], r[1], r[0], r[5]}));
}

TEST_F(MeshRendererTest, SceneChangeEmptiesTheList) {
  engine().GetScenes().Register(
      "A", [](Scene&) { SceneObject::Create("cube").AddComponent<MeshRenderer>(); });
  engine().GetScenes().LoadImmediate("A");
  EXPECT_EQ(MeshRenderer::Visible().size(), 1u);
  // Loading the same scene again runs its setup function again. The count would be 2 if the first
  // load's cube were still listed.
  engine().GetScenes().LoadImmediate("A");
  EXPECT_EQ(MeshRenderer::Visible().size(), 1u);
}

TEST_F(MeshRendererTest, MaterialIsMadeOnFirstUseAndCanBeShared) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  auto& ra = a.AddComponent<MeshRenderer>();
  auto& rb = b.AddComponent<MeshRenderer>();
  EXPECT_EQ(ra.SharedMaterial(), nullptr);
  ra.GetMaterial().SetColor(glm::vec4(1, 0, 0, 1));
  rb.SetSharedMaterial(ra.SharedMaterial());
  // Both renderers now hold one material, so a colour set through rb is read back through ra.
  rb.GetMaterial().SetColor(glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(ra.GetMaterial().Color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(ra.GetMesh(), Mesh::Cube());
}

TEST(MaterialTest, PropertiesFallBackUntilSet) {
  Material m;
  EXPECT_FALSE(m.IsTransparent());
  EXPECT_FALSE(m.HasFloat(Material::FLOAT_RIM));
  EXPECT_EQ(m.GetFloat(Material::FLOAT_RIM, 0.5f), 0.5f);
  m.SetFloat(Material::FLOAT_RIM, 0.25f);
  EXPECT_EQ(m.GetFloat(Material::FLOAT_RIM, 0.5f), 0.25f);
  EXPECT_EQ(m.GetColor("Tint", glm::vec4(2)), glm::vec4(2));
  m.SetColor("Tint", glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_TRUE(m.HasColor("Tint"));
  EXPECT_EQ(m.GetColor("Tint"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  // Transparency follows the alpha of the main colour: the default counts as opaque, 0.5 does not.
  m.SetColor(glm::vec4(1, 1, 1, 0.5f));
  EXPECT_TRUE(m.IsTransparent());
}

TEST(MeshTest, CubeIsCachedClosedAndWoundOutward) {
  auto cube = Mesh::Cube();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube, Mesh::Cube());
  EXPECT_EQ(cube, Mesh::Find("Cube"));
  // 6 faces of 2 triangles with 3 indices each.
  ASSERT_EQ(cube->Indices().size(), 36u);
  const auto& v = cube->Vertices();
  for (const MeshVertex& p : v) {
    EXPECT_FLOAT_EQ(glm::length(p.normal), 1.0f);
    for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(std::abs(p.position[axis]), 0.5f);
    // The vertex lies on the face its normal names.
    EXPECT_FLOAT_EQ(glm::dot(p.position, p.normal), 0.5f);
  }
  glm::vec3 normalSum(0);
  for (size_t i = 0; i < cube->Indices().size(); i += 3) {
    const MeshVertex& a = v[cube->Indices()[i]];
    const MeshVertex& b = v[cube->Indices()[i + 1]];
    const MeshVertex& c = v[cube->Indices()[i + 2]];
    // The cross product points to the side from which the corners run counter-clockwise, so it
    // must agree with the stored normal. Its length is twice the triangle's area, here 1.
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(glm::dot(n, a.normal), 0.0f) << "triangle " << i / 3 << " faces inward";
    normalSum += n;
  }
  // Over a closed surface these area vectors cancel out, as opposite faces do here. One missing
  // triangle would leave a sum of length 1.
  EXPECT_LT(glm::length(normalSum), 1e-5f);
}

TEST(MeshTest, StoredMeshesAreFoundByName) {
  EXPECT_EQ(Mesh::Find("NoSuchMesh"), nullptr);
  auto tri = std::make_shared<const Mesh>(
      "Tri",
      std::vector<MeshVertex>{
          {{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}},
      std::vector<uint32_t>{0, 1, 2});
  Mesh::Store(tri);
  // The lookup returns the very mesh that was stored, not an equal copy.
  EXPECT_EQ(Mesh::Find("Tri"), tri);
  EXPECT_NE(tri->Id(), Mesh::Cube()->Id());
}

}  // namespace
}  // namespace tw
