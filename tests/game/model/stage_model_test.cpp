/*
 * Tests the stage model's grid of blocks: lookup by cell and by block, adding and removing,
 * collision against the player's body, the grid size, and the running of custom block actions.
 * Each test describes a stage with StageBuilder, builds it, and only then fetches the model
 * through ModelProvider. In a layer string the characters run along x and the lines along z, while
 * y is the layer number. Refused changes and failed searches show up as logged errors, which the
 * tests read through LogCapture.
 */
#include "game/model/stage_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/model/direction.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

// Both texts have to stay in step with what the model logs, because the tests search the captured
// errors for them.
constexpr const char* OCCUPIED = "既にBlockが存在するため追加できません";
constexpr const char* NOT_FOUND = "blockが見つかりません";

TEST_F(RulesTest, ReadingOutsideTheGridYieldsNoBlock) {
  StageBuilder builder(3, 4, 5);
  for (int y = 0; y < 4; ++y) builder.Fill(y, '#');
  TestStage stage = builder.Spawn({1, 3, 1}).Build();
  const StageModel& model = *ModelProvider::StageModel();

  // Corner cells of the 3x4x5 grid, so the largest valid index on each axis is covered. The spawn
  // cell (1, 3, 1) is solid too but cannot be listed here, since the player's own cell does not
  // collide.
  for (GridPos inside :
       {GridPos(0, 0, 0), GridPos(2, 3, 4), GridPos(2, 0, 0), GridPos(0, 3, 0), GridPos(0, 0, 4)}) {
    SCOPED_TRACE(::testing::PrintToString(inside));
    EXPECT_NE(model.GetBlock(inside), nullptr);
    EXPECT_TRUE(model.ExistsBlock(inside));
    EXPECT_TRUE(model.IsCollision(inside));
  }
  // Most of these leave the grid on one axis only. With cells counted in y, z, x order, (3, 0, 0)
  // would give the same flat index as (0, 0, 1), so a check on the flat index alone would let it
  // through.
  for (GridPos outside :
       {GridPos(-1, 0, 0), GridPos(0, -1, 0), GridPos(0, 0, -1), GridPos(3, 0, 0), GridPos(0, 4, 0),
        GridPos(0, 0, 5), GridPos(100000, 100000, 100000), GridPos(INT32_MIN, 0, 0)}) {
    SCOPED_TRACE(::testing::PrintToString(outside));
    EXPECT_EQ(model.GetBlock(outside), nullptr);
    EXPECT_FALSE(model.ExistsBlock(outside));
    EXPECT_FALSE(model.IsCollision(outside));
  }
}

TEST_F(RulesTest, SolidBlockInThePlayersCellDoesNotCollide) {
  // The spawn cell holds a solid block (the stage builder only reports that).
  TestStage stage = StageBuilder(8, 6, 8).Layer(2, "\n\n\n##").Spawn({1, 2, 3}).Build();
  const StageModel& model = *ModelProvider::StageModel();
  // The neighbouring solid cell is the control: it collides, so the false result for (1, 2, 3)
  // comes from the player standing there.
  EXPECT_TRUE(model.IsCollision({0, 2, 3}));
  EXPECT_FALSE(model.ExistsPlayer({0, 2, 3}));
  EXPECT_TRUE(model.ExistsBlock({1, 2, 3}));
  EXPECT_TRUE(model.ExistsPlayer({1, 2, 3}));
  EXPECT_FALSE(model.IsCollision({1, 2, 3}));
}

TEST_F(RulesTest, NonCollidingBlockExistsButNeverCollides) {
  TestStage stage = StageBuilder(4, 4, 4).Layer(1, "o").Spawn({3, 3, 3}).Build();
  const StageModel& model = *ModelProvider::StageModel();
  EXPECT_TRUE(model.ExistsBlock({0, 1, 0}));
  EXPECT_FALSE(model.IsCollision({0, 1, 0}));
}

TEST_F(RulesTest, PartnerCellDoesNotCollideWhileTheBlockIsBackInTheGrid) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n...PF").Build();
  stage.Fuse();
  StageModel& model = *ModelProvider::StageModel();
  // Between the split of the models and the body's update both name the partner's cell.
  model.AddBlock({4, 2, 3}, stage.At({4, 2, 3}));
  EXPECT_TRUE(model.ExistsBlock({4, 2, 3}));
  EXPECT_FALSE(model.IsCollision({4, 2, 3}));
  EXPECT_TRUE(model.ExistsPlayer({4, 2, 3}));
}

TEST_F(RulesTest, DestroyedBlockCountsAsAbsent) {
  TestStage stage = StageBuilder(4, 4, 4).Layer(1, "#").Spawn({3, 3, 3}).Build();
  const StageModel& model = *ModelProvider::StageModel();
  stage.At({0, 1, 0})->Object().Destroy();
  // The block is never removed from the model, so after this frame the model itself has to treat
  // the destroyed object as absent.
  Frames(1);
  EXPECT_EQ(model.GetBlock({0, 1, 0}), nullptr);
  EXPECT_FALSE(model.ExistsBlock({0, 1, 0}));
  EXPECT_FALSE(model.IsCollision({0, 1, 0}));
}

TEST_F(RulesTest, AddRemoveAndFindBlocks) {
  TestStage stage = StageBuilder(4, 4, 4).Layer(1, "#.\n.#").Spawn({3, 3, 3}).Build();
  StageModel& model = *ModelProvider::StageModel();
  BlockBaseController* first = stage.At({0, 1, 0});
  BlockBaseController* second = stage.At({1, 1, 1});
  LogCapture log;

  EXPECT_EQ(model.GetPos(second), GridPos(1, 1, 1));
  model.AddBlock({0, 1, 0}, second);
  EXPECT_EQ(model.GetBlock({0, 1, 0}), first) << "an occupied cell keeps its block";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, OCCUPIED));

  // The same block in two cells: the first in scan order is reported.
  model.AddBlock({1, 0, 3}, second);
  // Scan order puts y first, so (1, 0, 3) is met before (1, 1, 1) despite its larger z.
  EXPECT_EQ(model.GetPos(second), GridPos(1, 0, 3));
  model.RemoveBlock({1, 0, 3});
  // Both entries must go, otherwise the search below would still find the block in the remaining
  // cell.
  model.RemoveBlock({1, 1, 1});
  EXPECT_FALSE(model.ExistsBlock({1, 1, 1}));
  model.RemoveBlock({2, 2, 2});  // already empty: nothing to do

  log.Clear();
  // The fallback (0, 0, 0) is also a valid cell, so only the logged error tells a failed search
  // from a real hit.
  EXPECT_EQ(model.GetPos(second), GridPos(0, 0, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, NOT_FOUND));
  log.Clear();
  // Empty cells hold no block, so "no block" is not found in them.
  EXPECT_EQ(model.GetPos(nullptr), GridPos(0, 0, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Error, NOT_FOUND));

  log.Clear();
  // The grid is 4 cells wide on each axis: x = 4, y = -1 and z = 9 each fall outside and log one
  // error apiece.
  model.AddBlock({4, 0, 0}, second);
  model.AddBlock({0, -1, 0}, second);
  model.RemoveBlock({0, 0, 9});
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "changes outside the grid are refused";
  EXPECT_EQ(model.GetPos(first), GridPos(0, 1, 0));
}

TEST_F(RulesTest, StageSizeIsTheExpandedGrid) {
  StageData data;
  data.Size = {3, 2, 4};
  // One entry per authored cell: 3 * 2 * 4 = 24.
  data.BlockList.assign(24, BlockType::NormalBlock);
  data.SpawnPos = {1, 1, 0};
  data.Initialize();
  TestStage stage = StageBuilder(data.GridSize().x, data.GridSize().y, data.GridSize().z)
                        .Spawn(data.SpawnPos)
                        .Build();
  // Each axis ends up 4 cells larger than authored: 3, 2, 4 becomes 7, 6, 8.
  EXPECT_EQ(ModelProvider::StageModel()->GetStageSize(), GridPos(7, 6, 8));
}

// A custom-action block that notes when its routine starts and ends.
class ScriptedActionBlock : public TestBlock, public ICustomActionBlock {
 public:
  ScriptedActionBlock(std::string name, double seconds, std::vector<std::string>& log)
      : name(std::move(name)), seconds(seconds), log(log) {}
  // Everything before the co_await runs as soon as the routine is started, so a test can check the
  // arguments and the start entry without advancing a frame.
  Routine CheckAction(CustomActionTiming timing, GridPos direction) override {
    lastTiming = timing;
    lastDirection = direction;
    log.push_back(name + " start");
    co_await WaitForSeconds{seconds};
    log.push_back(name + " end");
  }

  CustomActionTiming lastTiming{};
  GridPos lastDirection{0};

 private:
  std::string name;
  double seconds;
  // Held by reference, so the vector must outlive the block; the tests declare it before the
  // stage.
  std::vector<std::string>& log;
};

// The factory copies the name and duration but refers to the caller's log, which must therefore
// still exist when the stage is built.
StageBuilder& AddScripted(StageBuilder& builder, GridPos pos, std::string name, double seconds,
                          std::vector<std::string>& log) {
  return builder.Custom(pos, [name, seconds, &log](SceneObject& object) -> BlockBaseController& {
    auto& block = object.AddComponent<ScriptedActionBlock>(name, seconds, log);
    block.SetBlockData({true, false});
    return block;
  });
}

TEST_F(RulesTest, CustomActionsStartTogetherInGridOrderAndAreAwaitedTogether) {
  std::vector<std::string> log;
  StageBuilder builder(6, 4, 6);
  builder.Fill(1, '#').Spawn({0, 2, 0});
  // Grid order is y, then z, then x.
  AddScripted(builder, {5, 1, 0}, "a", 0.2, log);
  // Added before "b" although it comes later in the grid (z = 4 against z = 2), so the expected
  // start order cannot come from the order of insertion.
  AddScripted(builder, {0, 1, 4}, "c", 0.3, log);
  AddScripted(builder, {1, 1, 2}, "b", 0.5, log);
  builder.Cell({2, 1, 2}, '>');
  TestStage stage = builder.Build();
  // The three scripted blocks plus the cutter, which is a custom-action block as well.
  EXPECT_EQ(ModelProvider::StageModel()->GetCustomActionBlocks().size(), 4u);

  Component& owner = SceneObject::Create("Turn").AddComponent<Component>();
  RoutineHandle run = owner.StartRoutine(ModelProvider::StageModel()->CheckCustomAction(
      CustomActionTiming::OnFusionedAfterGravity, Direction::ZMinus, owner));
  // A yardstick as long as the slowest action, "b". Waiting for the actions one after another
  // would take 0.2 + 0.5 + 0.3 = 1.0 seconds and outlast it. The lambda captures nothing, so the
  // routine does not depend on the temporary closure.
  RoutineHandle longest = owner.StartRoutine([]() -> Routine { co_await WaitForSeconds{0.5}; }());
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "c start"}));
  auto* b = stage.As<ScriptedActionBlock>({1, 1, 2});
  EXPECT_EQ(b->lastTiming, CustomActionTiming::OnFusionedAfterGravity);
  EXPECT_EQ(b->lastDirection, Direction::ZMinus);

  int frames = 0;
  // The frame limit turns a run that never finishes into a failed expectation below instead of an
  // endless loop.
  while (!run.IsDone() && frames < 100) {
    EXPECT_FALSE(longest.IsDone()) << "ended before the longest action";
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(run.IsDone());
  EXPECT_TRUE(longest.IsDone());
  EXPECT_EQ(log,
            (std::vector<std::string>{"a start", "b start", "c start", "a end", "c end", "b end"}));
}

TEST_F(RulesTest, CustomActionsOfAStageWithoutThemEndAtOnce) {
  TestStage stage = StageBuilder(4, 4, 4).Fill(1, '#').Spawn({0, 2, 0}).Build();
  Component& owner = SceneObject::Create("Turn").AddComponent<Component>();
  RoutineHandle run = owner.StartRoutine(ModelProvider::StageModel()->CheckCustomAction(
      CustomActionTiming::OnFusionedAfterGravity, Direction::XPlus, owner));
  // No frame has passed since the start, so the routine must finish without suspending.
  EXPECT_TRUE(run.IsDone());
}

TEST_F(RulesTest, CustomActionListIsFixedWhenTheModelIsMade) {
  std::vector<std::string> log;
  StageBuilder builder(4, 4, 4);
  builder.Spawn({0, 3, 0}).Cell({3, 1, 0}, '>').Cell({0, 1, 1}, '>');
  AddScripted(builder, {1, 1, 0}, "a", 0.0, log);
  TestStage stage = builder.Build();
  StageModel& model = *ModelProvider::StageModel();
  // Both cutters are looked up before the removal, so the expected list does not depend on the
  // changed grid.
  auto* firstCutter = stage.CutterAt({3, 1, 0});
  auto* secondCutter = stage.CutterAt({0, 1, 1});

  // Taken out of the grid, a block still acts and still counts as a cutter.
  model.RemoveBlock({3, 1, 0});
  // Scan order: (1, 1, 0) and (3, 1, 0) lie in row z = 0, before (0, 1, 1).
  EXPECT_EQ(model.GetCutterBlocks(), (std::vector<ICutterBlock*>{firstCutter, secondCutter}));
  // Two cutters and the scripted block, with the removed cutter still counted.
  EXPECT_EQ(model.GetCustomActionBlocks().size(), 3u);

  Component& owner = SceneObject::Create("Turn").AddComponent<Component>();
  RoutineHandle run = owner.StartRoutine(
      model.CheckCustomAction(CustomActionTiming::OnFusionedAfterGravity, Direction::XPlus, owner));
  // An action with nothing to wait for does not delay the turn.
  EXPECT_TRUE(run.IsDone());
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end"}));
}

TEST_F(RulesTest, StageModelLogListsThePlayerCells) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n...PF").Build();
  stage.Fuse();
  // Capturing begins after building and fusing, so anything logged by those steps stays out of the
  // count of two.
  LogCapture log;
  ModelProvider::StageModel()->OutputStageModelLog();
  // ASSERT rather than EXPECT, because the lines below index into the entries.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message, "Player=(3, 2, 3)");
  EXPECT_EQ(log.Entries()[1].message, "FusionBlock=(4, 2, 3)");
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
}

}  // namespace
}  // namespace tw::test
