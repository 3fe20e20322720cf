/*
 * Opens the group picker of the select scene and checks how the unit of blocks behind it follows
 * the shared scroll value, where one whole step is one page. Two tests set that value directly and
 * read the unit's turn, its active group and the heights of its parts. The last drags a pointer
 * across the pages and reads the value back instead.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select/group_block_animators.h"
#include "select/stage_group_block_unit.h"
#include "select/stage_group_scroll_value_handler.h"
#include "select_fixture.h"

namespace tw {
namespace {

// The unit behind the real picker, driven through the scroll value it follows.
class GroupBlockUnitTest : public test::SelectTest {
 protected:
  // Has to come before Part, Active, GoalY and Yaw, which all go through unit.
  void OpenPicker() {
    SelectScene::Argument a;
    Open(a);
    unit = Find<StageGroupBlockUnit>();
    ASSERT_NE(unit, nullptr);
  }
  // The tests read the unit straight after this without running a frame, so it must react as the
  // value is set.
  void Scroll(float value) { StageGroupScrollValueHandler::CurrentScrollValue().Set(value); }
  Transform& Part(const char* name) { return *unit->GetTransform().Find(name); }
  bool Active(const char* name) { return Part(name).Object().ActiveSelf(); }
  float GoalY() { return Part("GoalBlock").Position().y; }
  // atan2 gives -180 to 180 degrees, so a turn of 225 reads as -135.
  float Yaw() {
    const glm::vec3 forward = Part("RotationBase").Rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
  }

  StageGroupBlockUnit* unit = nullptr;
};

TEST_F(GroupBlockUnitTest, TheUnitTurnsAndShowsTheBlocksOfTheNearestPage) {
  for (const StageData& s : GameContent::Current()->stages->GetGroup(1)->StageDataList()) {
    ClearedStageIdList::Add(s.idSet);
  }
  OpenPicker();
  // Collected again once the record has changed.
  unit->CacheClearedStates();
  ASSERT_EQ(unit->CompletedStages(), (std::vector<bool>{true, false, false, false}));
  struct Case {
    float value;
    float yaw;
    const char* active;  // the one group object shown
    float goalY;
  };
  // A page is a quarter turn: 0.2 * 90 = 18, and 3.5 * 90 = 315, which is -45. Halves round up, so
  // 2.5 shows group 4, while 3.5 would be a fifth group and shows none. The goal stands high only
  // near page 0, whose group is the completed one.
  const Case cases[] = {
      {.value = 0.0f, .yaw = 0.0f, .active = "Group1Blocks", .goalY = 1.0f},
      {.value = 0.2f, .yaw = 18.0f, .active = "Group1Blocks", .goalY = 0.5f},
      {.value = 1.0f, .yaw = 90.0f, .active = "Group2Blocks", .goalY = -1.0f},
      {.value = 2.0f, .yaw = 180.0f, .active = "Group3Blocks", .goalY = -1.0f},
      {.value = 2.5f, .yaw = -135.0f, .active = "Group4Blocks", .goalY = -1.0f},
      {.value = 3.5f, .yaw = -45.0f, .active = "", .goalY = -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Scroll(c.value);
    // remainder folds the difference into -180 to 180, so yaws of 180 and -180 count as equal.
    EXPECT_NEAR(std::remainder(Yaw() - c.yaw, 360.0f), 0.0f, 1e-3);
    for (const char* group : {"Group1Blocks", "Group2Blocks", "Group3Blocks", "Group4Blocks"}) {
      EXPECT_EQ(Active(group), std::string(group) == c.active) << group;
    }
    EXPECT_NEAR(GoalY(), c.goalY, 1e-5);
  }
}

TEST_F(GroupBlockUnitTest, EachGroupsBlocksRiseAsItsPageCentres) {
  OpenPicker();
  auto localY = [](Transform& t) { return t.LocalPosition().y; };
  Scroll(1.0f);
  EXPECT_NEAR(localY(Part("CutterMain")), 0.0f, 1e-5);
  Scroll(0.75f);  // half way to the page's edge: state (1 - 0.5) * 1.5 = 0.75
  // 1.95 * 0.75 - 1.95 = -0.4875; with state 1 the same formula gives the 0 checked above.
  EXPECT_NEAR(localY(Part("CutterMain")), 1.95f * 0.75f - 1.95f, 1e-5);

  auto* lifted = Part("Group3Blocks").Object().GetComponentInChildren<LiftedBlockController>(true);
  ASSERT_NE(lifted, nullptr);
  Scroll(2.0f);
  EXPECT_NEAR(lifted->GetTransform().LocalPosition().y, 1.0f, 1e-5);
  EXPECT_FALSE(lifted->IsLightOn());
  Scroll(2.02f);
  // The light is off at the exact centre and on 0.02 of a page past it.
  EXPECT_TRUE(lifted->IsLightOn());

  // Takes the first child, so the order of the group's children matters here.
  Transform& spine = *Part("Group4Blocks").Children().front();
  Scroll(2.5f);
  EXPECT_NEAR(spine.LocalPosition().y, 0.8f, 1e-5);
  Scroll(3.0f);
  EXPECT_NEAR(spine.LocalPosition().y, 1.0f, 1e-5);
}

TEST_F(GroupBlockUnitTest, DraggingThePagesMovesTheScrollValue) {
  OpenPicker();
  Seconds(0.5);
  // A slow drag of half a page to the left stops between the pages, then snaps.
  const glm::vec2 start(400, 480);
  engine().GetInput().InjectPointer(1, start, 0);
  Frames(1);
  // 27 steps of 5 pixels make the 135 from which the finger is lifted below.
  for (int i = 1; i <= 27; ++i) {
    engine().GetInput().InjectPointer(1, start - glm::vec2(5.0f * i, 0), 1);
    Frames(1);
  }
  const float during = StageGroupScrollValueHandler::CurrentScrollValue().Value();
  EXPECT_GT(during, 0.2f);
  EXPECT_LT(during, 0.6f);
  for (int i = 0; i < 10; ++i) Frames(1);  // held still, so the release is no flick
  engine().GetInput().InjectPointer(1, start - glm::vec2(135.0f, 0), 2);
  // 18 frames are enough for the pages to settle back on the first.
  Seconds(0.3);
  const float after = StageGroupScrollValueHandler::CurrentScrollValue().Value();
  EXPECT_NEAR(after, 0.0f, 1e-4);
}

}  // namespace
}  // namespace tw
