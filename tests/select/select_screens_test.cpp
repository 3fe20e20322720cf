#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/kit/page_scroll_dot_view.h"
#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select/stage_group_item_view.h"
#include "select_fixture.h"

namespace tw {
namespace {

// The select screens on the shipped catalogue, drawn into a real (offscreen) window, tall
// (9:16 and two narrower phones) and wide. Set TW_SELECT_SHOTS to a folder to keep the
// pictures.
class SelectScreensTest : public test::SelectTest,
                          public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(GetParam());
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
    std::string error;
    auto shipped = GameContent::Load(GameContent::DefaultStagesFile(), error);
    ASSERT_TRUE(shipped) << error;
    GameContent::SetCurrent(std::make_shared<const GameContent>(std::move(*shipped)));
  }
  void TearDown() override {
    SelectTest::TearDown();
    gl.reset();
  }
  void Shoot(const std::string& what) {
    gl->Renderer().Draw();
    const Image image = gl->Renderer().Capture();
    ASSERT_FALSE(image.Empty());
    if (const char* dir = std::getenv("TW_SELECT_SHOTS")) {
      const glm::ivec2 size = GetParam();
      WritePng(std::filesystem::path(dir) /
                   (what + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"),
               image);
    }
  }
  // Every button of the map that the viewport shows lies inside the window's width.
  void ExpectMapFitsTheWindow() {
    const glm::vec2 window(GetParam());
    auto* scroll = MapView().Object().GetComponentInChildren<ScrollRect>();
    const UiRect view = scroll->Viewport().ScreenRect();
    int seen = 0;
    for (auto* item : MapView().Object().GetComponentsInChildren<StageSelectItemView>()) {
      const UiRect r = item->ViewRect()->ScreenRect();
      if (r.Max().y < view.min.y || r.min.y > view.Max().y) continue;
      ++seen;
      EXPECT_GE(r.min.x, 0.0f) << item->StageIdSet().ToString();
      EXPECT_LE(r.Max().x, window.x) << item->StageIdSet().ToString();
    }
    EXPECT_GT(seen, 2);
  }

  std::unique_ptr<test::OffscreenGl> gl;
};

TEST_P(SelectScreensTest, ThePickerAndEveryGroupsMapFitTheWindow) {
  for (int s = 1; s <= 3; ++s) ClearedStageIdList::Add({1, s, 0});
  Open(SelectScene::Argument{});
  Seconds(1.2);
  const glm::vec2 window(GetParam());
  const UiRect card =
      GroupView().PageView(0)->GetButton()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GE(card.min.y, 0.0f);
  EXPECT_LE(card.Max().y, window.y);
  EXPECT_GE(card.min.x, 0.0f);
  EXPECT_LE(card.Max().x, window.x);
  // The page buttons stand clear of the card, the first page's hidden one too.
  for (const char* name : {"PrevPageButton", "NextPageButton"}) {
    SCOPED_TRACE(name);
    Transform* button = GroupView().GetTransform().Find(name);
    ASSERT_NE(button, nullptr);
    const UiRect r = button->Object().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(r.Max().x <= card.min.x || r.min.x >= card.Max().x)
        << "button " << r.min.x << ".." << r.Max().x << ", card " << card.min.x << ".."
        << card.Max().x;
  }
  // The page dots stand under the card, on a wide screen too.
  auto* dots = GroupView().Object().GetComponentInChildren<PageScrollDotView>();
  ASSERT_NE(dots, nullptr);
  const UiRect dotsRect = dots->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(dotsRect.Center().x, card.Center().x, 1.0f);
  EXPECT_GT(dotsRect.min.y, card.Max().y - 1.0f) << "below the card";
  Shoot("select_group");

  for (int g = 1; g <= 4; ++g) {
    SCOPED_TRACE(g);
    ClearedStageIdList::Clear();
    // Four main stages cleared: the fifth and 4's sub-stage are open, the rest locked.
    for (int s = 1; s <= 4; ++s) ClearedStageIdList::Add({g, s, 0});
    Open(Map({g, 5, 0}));
    Seconds(1.2);
    ASSERT_TRUE(MapView().IsOnShow());
    EXPECT_TRUE(Item({g, 4, 1}).GetButton()->IsInteractable());
    EXPECT_FALSE(Item({g, 6, 0}).GetButton()->IsInteractable());
    ExpectMapFitsTheWindow();
    Shoot("select_map_" + std::to_string(g));
  }
}

// The keys walk the whole of group 1's map down and back up; the focused button's frame is
// whole in the scroll view at every step.
TEST_P(SelectScreensTest, WalkingTheMapByKeysKeepsTheFocusFrameInSight) {
  Open(Map({1, 1, 0}));
  Seconds(1.2);
  ASSERT_TRUE(MapView().IsOnShow());
  auto* scroll = MapView().Object().GetComponentInChildren<ScrollRect>();
  const UiRect view = scroll->Viewport().ScreenRect();
  auto expectFrameInSight = [&] {
    StageSelectItemView* item = MapView().FocusedItemView();
    ASSERT_NE(item, nullptr);
    SCOPED_TRACE(item->StageIdSet().ToString());
    Transform* frame = item->GetTransform().Find("FocusFrame");
    ASSERT_TRUE(frame && frame->Object().ActiveInHierarchy());
    const UiRect r = frame->Object().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(r.min.y, view.min.y - 0.5f);
    EXPECT_LE(r.Max().y, view.Max().y + 0.5f);
  };
  for (Key key : {Key::Down, Key::Up}) {
    for (int i = 0; i < 24; ++i) {
      Press(key);
      expectFrameInSight();
    }
    if (key == Key::Down) {
      EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.5f) << "the walk scrolled the map";
    }
  }
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), (IdSet{1, 1, 0}));
}

TEST_P(SelectScreensTest, TheUnlockMidwayIsDrawn) {
  for (int s = 1; s <= 5; ++s) ClearedStageIdList::Add({1, s, 0});
  Open(Map({1, 6, 0}, {{1, 6, 0}}));
  Seconds(1.2);
  EXPECT_FALSE(Item({1, 6, 0}).GetButton()->IsInteractable());
  Shoot("select_unlock");
}

INSTANTIATE_TEST_SUITE_P(Windows, SelectScreensTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(960, 540),
                                           glm::ivec2(540, 1170), glm::ivec2(432, 1056)),
                         [](const auto& info) {
                           return std::string(info.param.x < info.param.y ? "Tall" : "Wide") + "_" +
                                  std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace tw
