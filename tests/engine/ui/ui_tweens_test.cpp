/*
 * Runs the UI tween shortcuts on real components, frame by frame, and reads the fields back half
 * way, at the end and after the target is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_tweens.h"

namespace tw {
namespace {

class UiTweensTest : public test::UiTest {};

TEST_F(UiTweensTest, ShortcutsDriveTheirFieldsToTheEndOverTheDuration) {
  UiImage& image = Image("image", {0, 0}, {100, 100});
  CanvasGroup& group = image.Object().AddComponent<CanvasGroup>();
  SceneObject& label = SceneObject::Create("label", &canvas->GetTransform());
  Text& text = label.AddComponent<Text>("x");
  // The start values are set before the tweens are made, so each half-way value below is known.
  group.alpha = 0.0f;
  image.SetFillAmount(0.0f);
  // Linear easing makes half the time mean half the change, as in 0 to 98 giving 49.
  UiTweens::Fade(group, 1.0f, 0.4).SetEase(Ease::Linear);
  UiTweens::Fade(text, 0.0f, 0.4).SetEase(Ease::Linear);
  UiTweens::FillAmount(image, 1.0f, 0.4).SetEase(Ease::Linear);
  UiTweens::AnchorPos(image.Rect(), {100, -50}, 0.4).SetEase(Ease::Linear);
  UiTweens::AnchorPosX(text.Rect(), 98.0f, 0.4).SetEase(Ease::Linear);
  UiTweens::SizeDelta(image.Rect(), {300, 200}, 0.4).SetEase(Ease::Linear);
  UiTweens::Color(image, {1, 0, 0, 1}, 0.4).SetEase(Ease::Linear);
  Frames(12);  // 0.2 s: half way
  EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
  EXPECT_NEAR(text.Alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-3f);
  EXPECT_NEAR(image.Rect().anchoredPosition.x, 50.0f, 1e-2f);
  EXPECT_NEAR(image.Rect().anchoredPosition.y, -25.0f, 1e-2f);
  EXPECT_NEAR(text.Rect().anchoredPosition.x, 49.0f, 1e-2f);
  EXPECT_NEAR(image.Rect().sizeDelta.x, 200.0f, 1e-2f);
  EXPECT_NEAR(image.GetColor().g, 0.5f, 1e-3f);
  // With the first 12 this makes 25 frames, one more than 0.4 s needs, so rounding cannot leave a
  // tween just short.
  Frames(13);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  EXPECT_EQ(image.Rect().sizeDelta, glm::vec2(300, 200));
  EXPECT_EQ(image.GetColor(), glm::vec4(1, 0, 0, 1));
}

TEST_F(UiTweensTest, TweenEndsWithItsObject) {
  UiImage& image = Image("image", {0, 0}, {100, 100});
  // One second is far longer than the four frames run here, so only the destruction can end the
  // tween.
  TweenHandle fade = UiTweens::Fade(image, 0.0f, 1.0);
  Frames(2);
  image.Object().Destroy();
  Frames(2);
  EXPECT_FALSE(fade.IsActive());
}

}  // namespace
}  // namespace tw
