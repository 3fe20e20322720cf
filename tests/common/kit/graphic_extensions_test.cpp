/*
 * Checks small setters that replace one component of a colour, position or size and leave the
 * others as they were. Each test starts from distinct values, sets one component, and reads back
 * the whole value or the neighbour that must not move.
 */
#include "common/kit/graphic_extensions.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/euler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"

namespace tw {
namespace {

using GraphicExtensionsTest = test::UiTest;

TEST_F(GraphicExtensionsTest, AlphaSettersKeepTheColour) {
  UiImage& image = Image("I", {0.0f, 0.0f}, {10.0f, 10.0f});
  image.SetColor({0.1f, 0.2f, 0.3f, 1.0f});
  GraphicExtensions::SetAlpha(image, 0.25f);
  EXPECT_EQ(image.GetColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));

  MeshRenderer& sprite = SceneObject::Create("S").AddComponent<MeshRenderer>();
  // A mesh renderer's colour lives in its material, so it is set and read there, unlike the
  // image's own colour.
  sprite.GetMaterial().SetColor({0.4f, 0.5f, 0.6f, 1.0f});
  SpriteExtensions::SetAlpha(sprite, 0.5f);
  EXPECT_EQ(sprite.GetMaterial().Color(), glm::vec4(0.4f, 0.5f, 0.6f, 0.5f));
}

TEST_F(GraphicExtensionsTest, RectSettersChangeOneComponent) {
  // A parent turned by 90 degrees and scaled by 2: world and local positions differ.
  RectTransform& parent = Rect("Parent", nullptr, {100.0f, 50.0f}, {400.0f, 400.0f});
  // Under this parent a local x step of 5 moves the child 10 units along the canvas's y axis, so a
  // world setter that wrote straight to the local x would fail.
  parent.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  RectTransform& child = Rect("Child", &parent.GetTransform(), {10.0f, 20.0f}, {30.0f, 40.0f});
  // The third column of each matrix holds the translation, which is the position compared here.
  auto world = [&] { return glm::vec2(child.CanvasMatrix()[2]); };
  auto local = [&] { return glm::vec2(child.LocalMatrix()[2]); };

  const glm::vec2 w0 = world();
  RectExtensions::SetPosX(child, w0.x + 60.0f);
  EXPECT_NEAR(world().x, w0.x + 60.0f, 1e-3f);
  EXPECT_NEAR(world().y, w0.y, 1e-3f);
  RectExtensions::SetPosY(child, 700.0f);
  // Compared with the x set just before, which shows that setting y keeps the earlier change.
  EXPECT_NEAR(world().x, w0.x + 60.0f, 1e-3f);
  EXPECT_NEAR(world().y, 700.0f, 1e-3f);

  // Read only now, because the world setters above have already moved the child in its parent's
  // space.
  const glm::vec2 l0 = local();
  RectExtensions::SetLocalPosX(child, 5.0f);
  EXPECT_NEAR(local().x, 5.0f, 1e-4f);
  EXPECT_NEAR(local().y, l0.y, 1e-4f);
  RectExtensions::SetLocalPosY(child, -7.0f);
  EXPECT_NEAR(local().y, -7.0f, 1e-4f);

  RectExtensions::SetAnchorPosX(child, 1.0f);
  RectExtensions::SetAnchorPosY(child, 2.0f);
  EXPECT_EQ(child.anchoredPosition, glm::vec2(1.0f, 2.0f));
  // The size starts at 30 by 40: the width changes first with 40 kept, then the height with 11
  // kept.
  RectExtensions::SetSizeX(child, 11.0f);
  EXPECT_EQ(child.sizeDelta, glm::vec2(11.0f, 40.0f));
  RectExtensions::SetSizeY(child, 12.0f);
  EXPECT_EQ(child.sizeDelta, glm::vec2(11.0f, 12.0f));

  RectExtensions::SetLocalPosZ(child, 3.0f);
  // Depth has no place in the 2D positions read above, so it is taken from the transform.
  EXPECT_EQ(child.GetTransform().LocalPosition().z, 3.0f);
}

}  // namespace
}  // namespace tw
