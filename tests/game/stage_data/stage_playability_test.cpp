/*
 * Tests the check for whether a well-formed stage can be cleared at all. UnplayableReasons works
 * on the authored fields, without Initialize, and returns its reasons in a fixed order, or an
 * empty list for a playable stage. Each case damages a fresh copy of one playable stage and
 * compares the full list.
 */
#include "game/stage_data/stage_playability.h"

#include <functional>

#include <gtest/gtest.h>

namespace tw {
namespace {

// A 3 x 1 x 1 floor of plain, fusion and goal blocks with the spawn cell above the first.
StageData Playable() {
  StageData s;
  s.idSet = {1, 1, 0};
  s.Size = {3, 2, 1};
  s.SpawnPos = {0, 1, 0};
  // The first three entries are y = 0 and the last three y = 1. Index 3 is the empty spawn cell
  // (0, 1, 0), and the FusionBlock at index 4 is next to it on the +x side.
  s.BlockList = {BlockType::NormalBlock, BlockType::NormalBlock, BlockType::GoalBlock,
                 BlockType::Empty,       BlockType::FusionBlock, BlockType::Empty};
  s.AnswerInputs = {InputType::XPlus};
  return s;
}

TEST(StagePlayabilityTest, NamesEveryFaultThatKeepsAStageFromItsClear) {
  struct Case {
    const char* name;
    std::function<void(StageData&)> breakIt;
    std::vector<std::string> reasons;
  };
  const Case cases[] = {
      {.name = "playable", .breakIt = [](StageData&) {}, .reasons = {}},
      {.name = "spawn inside a block",
       .breakIt =
           [](StageData& s) {
             s.SpawnPos = {1, 0, 0};
           },
       .reasons = {"SpawnPos (1, 0, 0) holds a NormalBlock"}},
      {.name = "spawn outside the volume",
       .breakIt =
           [](StageData& s) {
             // y = 2 is the first layer above a height of 2. Only the position is reported, as
             // there is no cell to name a block from.
             s.SpawnPos = {0, 2, 0};
           },
       .reasons = {"SpawnPos (0, 2, 0) lies outside Size (3, 2, 1)"}},
      {.name = "no fusion block",
       .breakIt = [](StageData& s) { s.BlockList[4] = BlockType::Empty; },
       .reasons = {"BlockList has no FusionBlock"}},
      {.name = "no goal",
       .breakIt = [](StageData& s) { s.BlockList[2] = BlockType::NormalBlock; },
       .reasons = {"BlockList has no GoalBlock"}},
      {.name = "no stored solution",
       .breakIt = [](StageData& s) { s.AnswerInputs.clear(); },
       .reasons = {"AnswerInputs is empty: no stored solution"}},
      {.name = "several at once",
       .breakIt =
           [](StageData& s) {
             // Clears the goal along with the fusion block. The spawn cell stays inside and empty,
             // so three reasons remain and their order is checked.
             s.BlockList.assign(6, BlockType::Empty);
             s.AnswerInputs.clear();
           },
       .reasons = {"BlockList has no FusionBlock", "BlockList has no GoalBlock",
                   "AnswerInputs is empty: no stored solution"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageData s = Playable();
    c.breakIt(s);
    EXPECT_EQ(UnplayableReasons(s), c.reasons);
  }
}

}  // namespace
}  // namespace tw
