/*
 * Runs the real title scene and checks when it accepts a start, that repeated input has a single
 * effect, and how it looks. Each test boots the title, moves game time on with RunUntil, then
 * sends taps and keys or reads the scene's objects. Times count from the making of the title, so a
 * test's steps must go forward in time.
 */
#include <gtest/gtest.h>

#include "common/services/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/stage_data/stage_color_data_holder.h"
#include "select/select_scene.h"
#include "title/title_fixture.h"

namespace tw {
namespace {

class TitleScreenTest : public test::TitleTest {
 protected:
  // Both buttons are looked up anew at each call and need the title to be booted first.
  Button* PlayButton() { return Named("PlayButton")->GetComponent<Button>(); }
  Button* MenuButton() { return Named("MenuButton")->GetComponent<Button>(); }
  SceneObject* Named(const std::string& name) {
    // The flag takes in inactive objects as well: TapToStart is looked up before it is switched
    // on.
    for (RectTransform* r : Find<Canvas>()->Object().GetComponentsInChildren<RectTransform>(true)) {
      if (r->Object().Name() == name) return &r->Object();
    }
    return nullptr;
  }
};

TEST_F(TitleScreenTest, StartIsRefusedUntilTheLogoHasShownAndEarlyPressesAreNotKept) {
  BootTitle();
  // 0.6 s wait and 1.0 s of fades: nothing starts before 1.6 s.
  for (double at : {0.3, 1.0, 1.5}) {
    RunUntil(at);
    Tap(Centre(*PlayButton()));
    TapKey(Key::Return);
    TapKey(Key::Space);
    EXPECT_FALSE(ui->CanPlay()) << at;
    EXPECT_FALSE(SceneLoader::IsLoading()) << "started at " << at;
  }
  // Well past the moment of readiness, so a press held back from the loop above would have started
  // the load by now.
  RunUntil(2.2);
  EXPECT_TRUE(ui->CanPlay());
  EXPECT_FALSE(SceneLoader::IsLoading()) << "an early press was kept";
  TapKey(Key::Return);
  EXPECT_FALSE(ui->CanPlay());
  EXPECT_TRUE(SceneLoader::IsLoading());
}

TEST_F(TitleScreenTest, QuickPressesStartOneSceneChangeToTheGroupPicker) {
  BootTitle();
  RunUntil(2.0);
  Tap(Centre(*PlayButton()));
  TapKey(Key::Return);
  TapKey(Key::Space);
  Tap(Centre(*PlayButton()));
  // The title fades for 0.4 s before stage select may take over.
  ASSERT_GE(FramesUntil([this] { return ActiveScene() == "Select"; }, 60), 20);
  // Gives a second scene change time to show up in the count of activations.
  Frames(60);
  EXPECT_EQ(std::count(activated.begin(), activated.end(), "Select"), 1);
  ASSERT_TRUE(SelectScene::LastArgument());
  EXPECT_TRUE(SelectScene::LastArgument()->IsGroupView);
  EXPECT_FALSE(SelectScene::LastArgument()->TargetIdSet)
      << "the picker opens at the recommended group";
  EXPECT_TRUE(SelectScene::LastArgument()->UnlockIdSets.empty());
}

TEST_F(TitleScreenTest, OpeningTheMenuAgainLeavesOneMenu) {
  BootTitle();
  RunUntil(2.0);
  Tap(Centre(*MenuButton()));
  ASSERT_EQ(OpenMenus(), 1);
  // Calls the controller directly, so the guard against a second menu is tested without the button
  // in between.
  ui->OpenMenu();
  ui->OpenMenu();
  Frames(1);
  EXPECT_EQ(OpenMenus(), 1);
  // The keys go to the menu: no start and no second menu under it.
  TapKey(Key::Return);
  TapKey(Key::M);
  // A start would have turned CanPlay false, so true shows that Return did not reach the title.
  EXPECT_TRUE(ui->CanPlay());
  EXPECT_EQ(OpenMenus(), 1);
}

TEST_F(TitleScreenTest, TheBackgroundIsGroupFoursFirstColourSetWithoutAnyProgress) {
  BootTitle();
  RunUntil(1.5);
  auto colors = GameContent::Current()->colors->GetDefaultColorData(4);
  ASSERT_TRUE(colors);
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // Runs over the four colour components; the group is the 4 passed to GetDefaultColorData.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(camera->backgroundBottom[i], colors->BgBottomColor[i], 1e-4f);
    EXPECT_NEAR(camera->backgroundTop[i], colors->BgTopColor[i], 1e-4f);
  }
}

TEST_F(TitleScreenTest, TapToStartPulsesOnceReady) {
  BootTitle();
  SceneObject* tap = Named("TapToStart");
  ASSERT_NE(tap, nullptr);
  RunUntil(1.5);
  EXPECT_FALSE(tap->ActiveSelf());
  // Samples at 3.1 s and 4.5 s, half a pulse apart: a text that stayed lit would fail the second
  // check, a dark one the first.
  RunUntil(1.7 + 1.4);
  ASSERT_TRUE(tap->ActiveSelf());
  const float high = tap->GetComponent<Text>()->GetColor().a;
  RunUntil(1.7 + 2.8);
  const float low = tap->GetComponent<Text>()->GetColor().a;
  EXPECT_GT(high, 0.9f);
  EXPECT_LT(low, 0.1f);
}

}  // namespace
}  // namespace tw
