/*
 * Opens the real select scene from different starting points and checks which of its two screens
 * shows, the group picker or the stage map, along with the page, camera height and floor opacity
 * that go with it. The record of cleared stages is shared static state and is filled before the
 * scene opens, since the opening reads it. Moves between the screens are timed, so the tests run a
 * set number of frames at 60 to the second before looking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/kit/page_scroll_handler.h"
#include "common/services/localization/localize_manager.h"
#include "engine/ui/text.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select/stage_group_item_view.h"
#include "select/stage_select_camera_mover.h"
#include "select_fixture.h"

namespace tw {
namespace {

class SelectCanvasTest : public test::SelectTest {
 protected:
  float CameraHeight() { return Find<StageSelectCameraMover>()->GetTransform().Position().y; }
  int Page() { return PageScrollHandler::CurrentPageIndex().Value(); }
  static SelectScene::Argument FromTitle() {
    SelectScene::Argument a;
    // With no target the page follows the cleared record instead.
    a.TargetIdSet.reset();
    return a;
  }
};

TEST_F(SelectCanvasTest, FromTheTitleThePickerOpensOnTheRecommendedGroup) {
  struct Case {
    const char* name;
    std::vector<IdSet> cleared;
    int page;
  };
  // Pages count from 0, so page 1 is group 2. The second row leaves out sub-stage {1, 2, 1}: the
  // main stages alone are enough to move on.
  const Case cases[] = {
      {.name = "nothing cleared", .cleared = {}, .page = 0},
      {.name = "group 1's main stages cleared",
       .cleared = {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 4, 0}},
       .page = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearedStageIdList::Clear();
    for (IdSet id : c.cleared) ClearedStageIdList::Add(id);
    // The fixture goes on listening between openings, so the sounds of the last row would be
    // counted again.
    played.clear();
    Open(FromTitle());
    Frames(1);
    EXPECT_TRUE(GroupView().IsOnShow());
    EXPECT_FALSE(MapView().Object().ActiveSelf());
    EXPECT_EQ(Page(), c.page);
    EXPECT_FLOAT_EQ(CameraHeight(), 0.0f);
    EXPECT_FLOAT_EQ(Canvas().FloorAlpha(), StageSelectCanvas::GROUP_FLOOR_ALPHA);
    EXPECT_EQ(Played(SEClipName::FIT_GROUP_ITEM), 1);
  }
}

TEST_F(SelectCanvasTest, AfterAClearTheMapOpensAboveTheFloor) {
  ClearedStageIdList::Add({1, 1, 0});
  Open(Map({1, 2, 0}, {{1, 2, 0}}));
  Frames(1);
  EXPECT_TRUE(MapView().IsOnShow());
  EXPECT_FALSE(GroupView().Object().ActiveSelf());
  // Already at full height after one frame: opening on the map has no rise to wait for.
  EXPECT_FLOAT_EQ(CameraHeight(), StageSelectCameraMover::MOVE_DISTANCE);
  EXPECT_FLOAT_EQ(Canvas().FloorAlpha(), 0.0f);
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), (IdSet{1, 2, 0}));
}

TEST_F(SelectCanvasTest, ChoosingAGroupByItsPageRisesToItsMapOnItsFirstUnclearedStage) {
  ClearedStageIdList::Add({2, 1, 0});
  Open(FromTitle());
  Seconds(0.5);
  // Group 1 has nothing cleared, so the picker opens on page 0 and has to be turned to group 2.
  Press(Key::Right);
  Seconds(0.3);
  ASSERT_EQ(Page(), 1);
  TapOn(*GroupView().PageView(1)->GetButton());
  // The choice carries the group's number, not the page index 1.
  EXPECT_EQ(chosenGroups, (std::vector<int>{2}));
  Seconds(0.3);
  EXPECT_NEAR(CameraHeight(), StageSelectCameraMover::MOVE_DISTANCE, 1e-4);
  // The map comes once the picker has faded (0.4 s).
  EXPECT_FALSE(MapView().Object().ActiveSelf());
  // The tap ran 2 frames after the release and the wait above 18, about 0.33 s; 9 more make 0.48
  // s, past the fade.
  Seconds(0.15);
  ASSERT_TRUE(MapView().IsOnShow());
  EXPECT_EQ(Canvas().CachedIdSet(), (IdSet{2, 2, 0}));
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), (IdSet{2, 2, 0}));
  // The log gives the order: the picker is gone before the map is shown.
  EXPECT_EQ(views, (std::vector<std::string>{"group+", "group-", "map+"}));
}

TEST_F(SelectCanvasTest, BackFromAMapShowsThePageOfItsGroup) {
  Open(Map({3, 1, 0}));
  Seconds(0.7);
  Press(Key::Escape);
  Seconds(0.4);
  ASSERT_TRUE(GroupView().IsOnShow());
  // Group 3 is page 2, though nothing cleared would recommend it.
  EXPECT_EQ(Page(), 2);
  EXPECT_EQ(GroupView().PageView(2)->GetParts().clearedRateText->GetText(), "0 / 5");
  // The camera and the floor are checked later than the picker, which is on show before they need
  // to have settled.
  Seconds(0.3);
  EXPECT_NEAR(CameraHeight(), 0.0f, 1e-4);
  EXPECT_NEAR(Canvas().FloorAlpha(), StageSelectCanvas::GROUP_FLOOR_ALPHA, 1e-4);
}

TEST_F(SelectCanvasTest, ThePickerCountsEachGroupsClearedStages) {
  // A sub-stage counts as a stage of its own: 2-1, 2-2 and 2-2's sub-stage are 3 of the group's 5,
  // so the gauge is 3 / 5 = 0.6.
  for (IdSet id : {IdSet{2, 1, 0}, IdSet{2, 2, 0}, IdSet{2, 2, 1}}) ClearedStageIdList::Add(id);
  Open(FromTitle());
  StageGroupItemView* group2 = GroupView().PageView(1);
  ASSERT_NE(group2, nullptr);
  EXPECT_EQ(group2->GetParts().clearedRateText->GetText(), "3 / 5");
  EXPECT_FLOAT_EQ(group2->GaugeValue(), 0.6f);
  EXPECT_EQ(GroupView().PageView(0)->GetParts().clearedRateText->GetText(), "0 / 5");
}

TEST_F(SelectCanvasTest, InJapaneseNeitherScreenShowsAnEnglishWord) {
  // Every text shown, the headings and labels among them; the stage numbers have no letters.
  auto latinShown = [this] {
    std::vector<std::string> found;
    for (Text* text : Canvas().Object().GetComponentsInChildren<Text>()) {
      const std::string& s = text->GetText();
      // Only ASCII letters match. In UTF-8 every byte of a Japanese character lies outside ASCII,
      // so none can be taken for one.
      const bool latin = std::any_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      });
      if (latin && text->Object().ActiveInHierarchy()) found.push_back(s);
    }
    return found;
  };
  // The language is static and would carry over into later tests, so it is put back at the end.
  const LocalizeManager::Language was = LocalizeManager::CurrentLanguage().Value();
  LocalizeManager::SetLanguage(LocalizeManager::Language::Ja);
  ClearedStageIdList::Add({1, 1, 0});
  BestMoveCountRecord::Record({1, 1, 0}, PAR);
  Open(FromTitle());
  Seconds(0.5);
  ASSERT_TRUE(GroupView().IsOnShow());
  EXPECT_EQ(latinShown(), std::vector<std::string>{}) << "the group picker";
  TapOn(*GroupView().PageView(0)->GetButton());
  Seconds(0.7);
  ASSERT_TRUE(MapView().IsOnShow());
  EXPECT_EQ(latinShown(), std::vector<std::string>{}) << "the stage map";
  LocalizeManager::SetLanguage(LocalizeManager::Language::En);
  // Proves that the search can find something, as an empty result above would otherwise mean
  // little. The open map must change its texts without being reopened.
  EXPECT_NE(latinShown(), std::vector<std::string>{}) << "English is still shown in English";
  LocalizeManager::SetLanguage(was);
}

TEST_F(SelectCanvasTest, BackFromThePickerLeavesForTheTitleOnceItHasFaded) {
  Open(FromTitle());
  Seconds(0.5);
  Press(Key::Escape);
  Seconds(0.2);
  EXPECT_EQ(ActiveSceneName(), "Select");
  // FramesUntil gives a negative number when the condition isn't met within the 60 frames.
  ASSERT_GE(FramesUntil([this] { return ActiveSceneName() == "Title"; }, 60), 0);
}

}  // namespace
}  // namespace tw
