/*
 * Checks the arithmetic that places the stage map's buttons and sizes its scrolled content, with
 * bare identifiers and no scene.
 */
#include "select/stage_item_view_pos_logic.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

std::vector<StageData> Stages(std::vector<IdSet> ids) {
  std::vector<StageData> list;
  for (IdSet id : ids) {
    StageData d;
    d.idSet = id;
    list.push_back(d);
  }
  return list;
}

TEST(StageItemViewPosLogicTest, MainStagesFormTheMiddleColumnAndSubStagesAlternateSides) {
  // Stages 2 and 5 have sub-stages: 2's hang right, 5's left; further sub-stages go lower.
  const auto list = Stages({{1, 1, 0},
                            {1, 2, 0},
                            {1, 2, 1},
                            {1, 2, 2},
                            {1, 3, 0},
                            {1, 5, 0},
                            {1, 5, 1},
                            {1, 6, 0},
                            {1, 6, 1}});
  struct Case {
    IdSet id;
    glm::vec2 pos;
  };
  // Each stage number lies 280 below the one before, from -640 for stage 1, so 1-5 is at -640 - 4
  // * 280 = -1760 though 1-4 is not in the list. The side goes by the order of the main stages
  // that have sub-stages: 2 right, 5 left, 6 right again.
  const Case cases[] = {
      {.id = {1, 1, 0}, .pos = {0, -640}},     {.id = {1, 3, 0}, .pos = {0, -1200}},
      {.id = {1, 2, 1}, .pos = {340, -920}},   {.id = {1, 2, 2}, .pos = {340, -1200}},
      {.id = {1, 5, 1}, .pos = {-340, -1760}}, {.id = {1, 6, 1}, .pos = {340, -2040}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StageItemViewPosLogic::GetItemViewPos(c.id, list, 1080.0f), c.pos) << c.id.ToString();
  }
}

TEST(StageItemViewPosLogicTest, TheContentReachesBelowTheLowestButton) {
  std::vector<IdSet> ten;
  for (int s = 1; s <= 10; ++s) ten.push_back({1, s, 0});
  EXPECT_FLOAT_EQ(StageItemViewPosLogic::GetItemViewPosY({1, 10, 0}), -3160.0f);
  // The content ends 480 below the lowest button: 3160 + 480 = 3640. With 1-10's second sub-stage,
  // 280 lower, it is 3440 + 480 = 3920.
  EXPECT_FLOAT_EQ(StageItemViewPosLogic::GetScrollContentHeight(ten), 3640.0f);
  // A second sub-stage of the last stage is the lowest of all.
  ten.push_back({1, 10, 2});
  EXPECT_FLOAT_EQ(StageItemViewPosLogic::GetScrollContentHeight(ten), 3920.0f);
}

}  // namespace
}  // namespace tw
