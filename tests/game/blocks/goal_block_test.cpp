/*
 * Tips bodies onto a goal block and follows the clear from the turn that triggers it to the
 * Cleared state, the slow-motion and the removal of the effects. Start builds the stage and
 * subscribes to both game state events, whose callbacks count them and note their frames. Tests
 * that start several stages dispose those subscriptions and reset the counts between rounds. The
 * slow-motion belongs to the goal's class and not to one goal, so it is also checked after a goal
 * has been reused or its stage destroyed.
 */
#include <gtest/gtest.h>

#include "app/templates/special_block_templates.h"
#include "engine/core/engine.h"
#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using State = GameStateHandler::GameState;

// The cube starts at (3, 2, 3) on a floor at height 1. With the fusion block on (5, 2, 3)
// the first +x tip fuses a body lying on (4, 2, 3) and (5, 2, 3); tipping it +x then stands
// it on (6, 2, 3) with the block below, tipping it -x on (3, 2, 3) with the cube below.
class GoalBlockTest : public TurnTest {
 protected:
  void Start(GridPos goalCell, bool withFusionBlock = true, bool fromTemplate = false) {
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    if (withFusionBlock) FusionAt(builder, {5, 2, 3});
    if (fromTemplate) {
      TemplateAt<GoalBlockController>(builder, goalCell, GoalBlockTemplate);
    } else {
      GoalBlockAt(builder, goalCell);
    }
    StartStage(builder);
    goal = stage.As<GoalBlockController>(goalCell);
    ASSERT_NE(goal, nullptr);
    // The callbacks write to this fixture, so the subscriptions must be disposed before it goes
    // away.
    clears = GameStateHandler::OnClearEvent().Subscribe([this] {
      ++clearCount;
      clearFrame = Engine::I().GetTime().FrameCount();
    });
    cleareds = GameStateHandler::OnClearedEvent().Subscribe([this] {
      ++clearedCount;
      clearedFrame = Engine::I().GetTime().FrameCount();
    });
  }
  // Disposed before the base class tears down, so that nothing it does can still reach the
  // counters.
  void TearDown() override {
    clears.Dispose();
    cleareds.Dispose();
    TurnTest::TearDown();
  }
  double TimeScale() const { return Engine::I().GetTime().TimeScale(); }
  // Children already marked for destruction are skipped, so null means that the effect is gone or
  // on its way out.
  SceneObject* ChildNamed(const char* name) const {
    for (Transform* child : goal->GetTransform().Children()) {
      if (child->Object().Name() == name && !child->Object().IsDestroying()) {
        return &child->Object();
      }
    }
    return nullptr;
  }

  GoalBlockController* goal = nullptr;
  int clearCount = 0;
  int clearedCount = 0;
  int64_t clearFrame = -1;
  int64_t clearedFrame = -1;
  Subscription clears;
  Subscription cleareds;
};

TEST_F(GoalBlockTest, OnlyAFusedBodyStandingOnTheGoalClears) {
  struct Case {
    const char* name;
    GridPos goal;
    bool fusion;
    std::vector<GridPos> moves;
    bool clears;
  };
  // The goal lies in the floor at height 1, so the lower cube must be at height 2 directly above
  // it. The first +x tip leaves the body flat on x 4 and 5; a second to +x stands it on x 6, one
  // to -x on x 3. The flat and lone cases put a cube over the goal and still must not clear.
  const Case cases[] = {
      {"upright, the fusion block below",
       {6, 1, 3},
       true,
       {Direction::XPlus, Direction::XPlus},
       true},
      {"upright, the player cube below",
       {3, 1, 3},
       true,
       {Direction::XPlus, Direction::XMinus},
       true},
      {"lying flat, the cube over the goal", {4, 1, 3}, true, {Direction::XPlus}, false},
      {"lying flat, the partner over the goal", {5, 1, 3}, true, {Direction::XPlus}, false},
      {"a lone cube on the goal", {4, 1, 3}, false, {Direction::XPlus}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.goal, c.fusion);
    // Turn takes the move as an offset, so one list can hold any sequence of tips.
    for (const GridPos& move : c.moves) ASSERT_GE(Turn(move), 0);
    EXPECT_EQ(clearCount, c.clears ? 1 : 0);
    EXPECT_EQ(GameStateHandler::Current(), c.clears ? State::Clear : State::Play);
    // Past the 1.1 s to Cleared and the 0.75 s of slow-motion after it.
    Frames(FramesFor(2.0));
    EXPECT_EQ(clearedCount, c.clears ? 1 : 0);
    EXPECT_EQ(TimeScale(), 1.0);
    // The next Start subscribes anew, so the old subscriptions and counts are cleared here.
    clears.Dispose();
    cleareds.Dispose();
    clearCount = clearedCount = 0;
    stage.root->Destroy();
    Frames(1);
  }
}

TEST_F(GoalBlockTest, TheClearSequenceEndsInClearedWhileTheGameIsSlowedThenBackToSpeed) {
  Start({6, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  const int64_t turnEnd = Engine::I().GetTime().FrameCount();
  // Only started, not waited out, because the clear is expected before this turn ends.
  Input(Direction::XPlus);
  ASSERT_GE(FramesUntil([&] { return clearCount > 0; }, 120), 0);
  // Within the turn: the state changes at the blocks' reactions and the turn then ends.
  EXPECT_GT(clearFrame, turnEnd);
  ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 10), 0);
  EXPECT_EQ(GameStateHandler::Current(), State::Clear);
  // No input reaches a cleared body.
  Input(Direction::XMinus);
  Frames(1);
  EXPECT_FALSE(InputRouter::IsActionDoing());

  ASSERT_GE(FramesUntil([&] { return clearedCount > 0; }, 120), 0);
  // Measured between the frames noted by the callbacks, so the loops that wait here add no error
  // of their own.
  EXPECT_NEAR(static_cast<double>(clearedFrame - clearFrame),
              FramesFor(GoalBlockController::CLEAR_SEQUENCE_DURATION), 2);
  EXPECT_EQ(GameStateHandler::Current(), State::Cleared);
  // The slow-motion has only just begun.
  EXPECT_EQ(TimeScale(), 1.0);
  EXPECT_TRUE(Near(goal->Center()->LocalScale(), GoalBlockController::CENTER_CLEARED_SCALE));
  EXPECT_TRUE(Near(goal->GoalBlock()->LocalScale(), GoalBlockController::GOAL_BLOCK_CLEARED_SCALE));
  EXPECT_EQ(Played(SEClipName::GOAL_PLAYER_HIDE), 1);
  SceneObject* burst = ChildNamed("Burst");
  SceneObject* bell = ChildNamed("Bell");
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(bell, nullptr);
  // Both effects sit half a unit above the goal's centre at y 1, on its top face.
  EXPECT_TRUE(Near(bell->GetTransform().Position(), glm::vec3(6, 1.5f, 3)));
  EXPECT_TRUE(Near(burst->GetTransform().Position(), glm::vec3(6, 1.5f, 3)));

  // Real time: the slow-motion lasts 0.75 s of frames whatever the game speed.
  double slowest = 1.0;
  // The frames are counted until the sequence ends, while the lowest speed seen is kept for the
  // check against SLOW_TIME_SCALE.
  const int slowFrames = FramesUntil(
      [&] {
        slowest = std::min(slowest, TimeScale());
        return !GoalBlockController::TimeScaleSequence().IsActive();
      },
      120);
  EXPECT_NEAR(slowFrames, FramesFor(0.75), 2);
  EXPECT_NEAR(slowest, GoalBlockController::SLOW_TIME_SCALE, 0.02);
  EXPECT_EQ(TimeScale(), 1.0);
  // The bell runs on game time and is still spreading.
  EXPECT_NE(ChildNamed("Bell"), nullptr);
  // The ring's lifetime stretches with the slowed game, so it ends after the slow-motion and is
  // waited for separately.
  ASSERT_GE(FramesUntil([&] { return ChildNamed("Bell") == nullptr; }, 120), 0);
}

TEST_F(GoalBlockTest, EveryClearEndsAtFullSpeedAndAReusedGoalIsWholeAgain) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Start({6, 1, 3});
    if (round > 0) {
      EXPECT_TRUE(Near(goal->Center()->LocalScale(), GoalBlockController::CENTER_SCALE));
      EXPECT_TRUE(Near(goal->GoalBlock()->LocalScale(), GoalBlockController::GOAL_BLOCK_SCALE));
    }
    ASSERT_GE(Turn(Direction::XPlus), 0);
    ASSERT_GE(Turn(Direction::XPlus), 0);
    ASSERT_GE(FramesUntil([&] { return clearedCount > 0; }, 120), 0);
    // Leave in the middle of the slow-motion: the next stage still ends up at speed 1.
    Frames(round == 1 ? 10 : 60);
    clears.Dispose();
    cleareds.Dispose();
    clearedCount = clearCount = 0;
    // The same goal object, reused for the next stage.
    goal->Initialize({6, 1, 3});
    EXPECT_TRUE(Near(goal->Center()->LocalScale(), GoalBlockController::CENTER_SCALE));
    EXPECT_TRUE(Near(goal->GoalBlock()->LocalScale(), GoalBlockController::GOAL_BLOCK_SCALE));
    stage.root->Destroy();
    Frames(1);
  }
  // The sequence is reached through the class because the goals that started it have been
  // destroyed.
  ASSERT_GE(FramesUntil([] { return !GoalBlockController::TimeScaleSequence().IsActive(); }, 120),
            0);
  EXPECT_EQ(TimeScale(), 1.0);
}

TEST_F(GoalBlockTest, AClearCutShortByInitializeDoesNotShrinkTheReusedGoal) {
  Start({6, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_EQ(clearCount, 1);
  // Half a second is before the 1.1 s at which Cleared is due, so Initialize interrupts the
  // sequence.
  Frames(FramesFor(0.5));
  goal->Initialize({6, 1, 3});
  // In total 1.5 s have passed since the clear, so a sequence left running would have shrunk the
  // parts and raised Cleared.
  Frames(FramesFor(1.0));
  EXPECT_TRUE(Near(goal->Center()->LocalScale(), GoalBlockController::CENTER_SCALE));
  EXPECT_TRUE(Near(goal->GoalBlock()->LocalScale(), GoalBlockController::GOAL_BLOCK_SCALE));
  EXPECT_EQ(clearedCount, 0);
  EXPECT_EQ(TimeScale(), 1.0);
}

TEST_F(GoalBlockTest, TheTemplatePlateVanishesAndItsEffectsRemoveThemselves) {
  Start({6, 1, 3}, true, true);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_GE(FramesUntil([&] { return clearedCount > 0; }, 120), 0);
  const Transform& plate = *goal->GoalBlock()->Children().front();
  // With w = 0 the translation drops out, which leaves the plate's extent along each axis, taken
  // from its own scale and its parents'.
  const glm::vec3 size = glm::vec3(plate.LocalToWorldMatrix() * glm::vec4(1, 1, 1, 0));
  EXPECT_NEAR(size.x, 0.0f, 1e-4f);
  EXPECT_NEAR(size.z, 0.0f, 1e-4f);
  EXPECT_GT(std::abs(size.y), 0.0f) << "the plate keeps its thickness";
  Frames(1);
  EXPECT_NE(ChildNamed("GoalBurst"), nullptr);
  EXPECT_NE(ChildNamed("BellEffect"), nullptr);
  // The effects are not removed by the test: both must end by themselves within 300 frames.
  ASSERT_GE(FramesUntil([&] { return !ChildNamed("GoalBurst") && !ChildNamed("BellEffect"); }, 300),
            0);

  goal->Initialize({6, 1, 3});
  // The same plate is measured again, now at its full width of 0.882.
  const glm::vec3 whole = glm::vec3(plate.LocalToWorldMatrix() * glm::vec4(1, 1, 1, 0));
  EXPECT_NEAR(whole.x, 0.882f, 1e-3f);
}

TEST_F(GoalBlockTest, ALoadDuringTheClearAbandonsItEvenForAGoalLeftInThePool) {
  Start({6, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_EQ(clearCount, 1);
  Frames(FramesFor(0.5));
  // Stepping to another stage (development mode) works in any state.
  GameStateHandler::OnNextStage();
  // With the first half second this makes 2.0 s, past both the Cleared state and the slow-motion
  // that would follow it.
  Frames(FramesFor(1.5));
  EXPECT_EQ(clearedCount, 0);
  EXPECT_EQ(GameStateHandler::Current(), State::Loading);
  EXPECT_EQ(ChildNamed("Bell"), nullptr);
  EXPECT_EQ(TimeScale(), 1.0);
}

TEST_F(GoalBlockTest, InitializeRemovesEffectsStillPlayingFromAnEarlierClear) {
  Start({6, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_GE(FramesUntil([&] { return clearedCount > 0; }, 120), 0);
  ASSERT_NE(ChildNamed("Bell"), nullptr);
  goal->Initialize({6, 1, 3});
  // Removal is completed by the next frame, so the children are looked up after one has run.
  Frames(1);
  EXPECT_EQ(ChildNamed("Bell"), nullptr);
  EXPECT_EQ(ChildNamed("Burst"), nullptr);
}

}  // namespace
}  // namespace tw::test
