/*
 * Directions are fed to the input router on a small stage, and the tests check which of them
 * become turns. An accepted move raises the game input count and marks an action as running until
 * the turn's end is published. Moves sent during a turn or outside play must leave counts, undo
 * records and player position untouched.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using GameState = GameStateHandler::GameState;

class RouterTest : public TurnTest {
 protected:
  // The player starts at (3, 2, 3), so one accepted move along +X ends at (4, 2, 3).
  void StartOnFloor() {
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    StartStage(builder);
  }
};

TEST_F(RouterTest, NoMoveAndMovesDuringATurnAreDropped) {
  StartOnFloor();
  Input(Direction::Neutral);
  EXPECT_EQ(gameInputs, 0);
  EXPECT_FALSE(InputRouter::IsActionDoing());

  Input(Direction::XPlus);
  Frames(2);
  // Both come two frames into the first turn. Had either been queued, the count or the final
  // position would differ.
  Input(Direction::ZPlus);
  Input(Direction::XPlus);
  EXPECT_EQ(gameInputs, 1);
  FramesUntil([] { return !InputRouter::IsActionDoing(); }, 60);
  Frames(30);
  // Not remembered for later either.
  EXPECT_EQ(gameInputs, 1);
  EXPECT_EQ(actionEnds, 1);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 2, 3));
}

TEST_F(RouterTest, TurnEndIsPublishedWhileTheTurnStillCounts) {
  StartOnFloor();
  std::vector<bool> seen;
  // The flag is sampled inside the callback, so the single true shows both that the turn still
  // counted at that moment and that its end was published once.
  Subscription watch =
      InputRouter::OnActionEnd().Subscribe([&] { seen.push_back(InputRouter::IsActionDoing()); });
  ASSERT_GE(Turn(Direction::XPlus), 0);
  EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST_F(RouterTest, EnteringPlayReleasesInput) {
  StartOnFloor();
  Input(Direction::XPlus);
  ASSERT_TRUE(InputRouter::IsActionDoing());
  GameStateHandler::OnGameOver();
  // Play is entered with the turn unfinished; this entry ends it and publishes the action end.
  GameStateHandler::OnPlay();
  EXPECT_FALSE(InputRouter::IsActionDoing());
  EXPECT_EQ(actionEnds, 1);
  // Also with no turn running.
  GameStateHandler::OnGameOver();
  // The end is published again although no turn ran, so subscribers must cope with an end that has
  // no start.
  GameStateHandler::OnPlay();
  EXPECT_EQ(actionEnds, 2);
}

struct StateCase {
  std::string name;
  GameState state;
};

class RouterStateTest : public RouterTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(RouterStateTest, MovesOutsidePlayNeverTip) {
  StartOnFloor();
  const BodySnapshot before = Snapshot();
  switch (GetParam().state) {
    case GameState::GameOver:
      GameStateHandler::OnGameOver();
      break;
    case GameState::Clear:
      GameStateHandler::OnClear();
      break;
    case GameState::Cleared:
      // Cleared is reached by way of Clear, as in the game's own order of states.
      GameStateHandler::OnClear();
      GameStateHandler::OnCleared();
      break;
    default:
      GameStateHandler::OnLoad({1, 1, 0});
      GameStateHandler::OnInitialize(data);
      break;
  }
  // Guards the switch above: a state added to the parameters without its own case would land in
  // initialize and fail here.
  ASSERT_EQ(GameStateHandler::Current(), GetParam().state);
  Input(Direction::XPlus);
  Input(Direction::ZMinus);
  Frames(30);
  EXPECT_EQ(gameInputs, 0);
  EXPECT_FALSE(InputRouter::IsActionDoing());
  EXPECT_EQ(Played(SEClipName::PLAYER_ROTATE), 0);
  EXPECT_FALSE(UndoManager::AnyRecord());
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), before.player);
}

INSTANTIATE_TEST_SUITE_P(States, RouterStateTest,
                         ::testing::Values(StateCase{"GameOver", GameState::GameOver},
                                           StateCase{"Clear", GameState::Clear},
                                           StateCase{"Cleared", GameState::Cleared},
                                           StateCase{"Initialize", GameState::Initialize}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test
