#include <algorithm>

#include <gtest/gtest.h>

#include "game/input/input_router.h"
#include "game/model/block_base_controller.h"
#include "game/model/player_model.h"
#include "game/state/game_state_handler.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// Every shipped stage, played through the real game scene with the arrow keys its stored
// answer names: the cubes on screen stay on their model cells after every turn, and the
// answer ends with the fused body standing upright on the goal.
class AnswerReplayTest : public test::GameTest {
 protected:
  // A slower device's frame rate: the sweep over every stage needs a third of the frames.
  AnswerReplayTest() { step = 1.0 / 20.0; }

  static Key KeyOf(InputType input) {
    switch (input) {
      case InputType::XPlus:
        return Key::Right;
      case InputType::XMinus:
        return Key::Left;
      case InputType::ZPlus:
        return Key::Up;
      case InputType::ZMinus:
        return Key::Down;
    }
    return Key::Right;
  }

  void ExpectCubesOnTheirCells(const std::string& where) {
    const PlayerModel* model = ModelProvider::PlayerModel();
    const PlayerPosList cells = model->GetPlayerPosList();
    const PlayerBlockList cubes = model->GetPlayerList();
    ASSERT_EQ(cells.size(), cubes.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      const glm::vec3 world = cubes[i]->GetTransform().Position();
      EXPECT_LT(glm::length(world - glm::vec3(cells[i])), 1e-3f)
          << where << ": cube " << i << " at (" << world.x << ", " << world.y << ", " << world.z
          << "), model (" << cells[i].x << ", " << cells[i].y << ", " << cells[i].z << ")";
    }
  }
};

TEST_F(AnswerReplayTest, EveryShippedAnswerSolvesItsStage) {
  std::string error;
  std::optional<GameContent> shipped = GameContent::Load(GameContent::DefaultStagesFile(), error);
  ASSERT_TRUE(shipped) << error;
  const std::vector<IdSet> ids = shipped->stages->GetAllIdSets();
  ASSERT_FALSE(ids.empty());
  int replayed = 0;
  for (const IdSet& id : ids) {
    SCOPED_TRACE(id.ToString());
    ++replayed;
    Engine::Reset();
    ForgetProcessState();
    const std::vector<InputType> answer = shipped->stages->GetStageData(id)->AnswerInputs;
    ASSERT_FALSE(answer.empty());
    // The catalogue is read once; the game only reads it.
    ASSERT_TRUE(BootGame(GameContent(*shipped), id));
    DropTutorials();
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    for (size_t turn = 0; turn < answer.size(); ++turn) {
      KeyDown(KeyOf(answer[turn]));
      Frames(1);
      KeyUp(KeyOf(answer[turn]));
      ASSERT_TRUE(InputRouter::IsActionDoing()) << "turn " << turn << " was not admitted";
      ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
      const bool last = turn + 1 == answer.size();
      // Every turn but the last leaves the game playing; the last one reaches the goal.
      ASSERT_EQ(GameStateHandler::Current(), last ? State::Clear : State::Play) << "turn " << turn;
      if (!last) ExpectCubesOnTheirCells("after turn " + std::to_string(turn));
    }
    const PlayerModel* model = ModelProvider::PlayerModel();
    ASSERT_TRUE(model->IsFusioned());
    GridPos lower = model->OriginalPlayerPos();
    GridPos upper = *model->FusionedPlayerPos();
    if (upper.y < lower.y) std::swap(lower, upper);
    EXPECT_EQ(upper, lower + GridPos(0, 1, 0)) << "not upright";
    EXPECT_EQ(ModelProvider::CachedStageData()->BlockTypeAt(lower - GridPos(0, 1, 0)),
              BlockType::GoalBlock);
    EXPECT_GE(FramesUntilState(State::Cleared, 200), 0);
  }
  EXPECT_EQ(replayed, static_cast<int>(ids.size()));
}

}  // namespace
}  // namespace tw
