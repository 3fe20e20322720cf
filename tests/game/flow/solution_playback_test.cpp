#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/move_driver.h"
#include "engine/platform/development_mode.h"
#include "engine/scene/scene_object.h"
#include "game/input/answer_player.h"
#include "game/input/input_router.h"
#include "game/model/direction.h"
#include "game/model/player_model.h"
#include "game/model/puzzle_state.h"
#include "game/model/turn_simulator.h"
#include "game/state/game_state_handler.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

std::string Cells(const GridPos& player, const OptionalGridPos& partner) {
  auto cell = [](const GridPos& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
  };
  return cell(player) + (partner ? " + " + cell(*partner) : std::string(" alone"));
}

// The shipped catalogue, played through the real game scene: each stored solution by the
// development playback (the A key), and wrong solutions by scripted moves, checked against
// the rules' own simulation of the same moves.
class SolutionPlaybackTest : public test::GameTest {
 protected:
  // A slower device's frame rate: the sweeps over every stage need a third of the frames.
  SolutionPlaybackTest() { step = 1.0 / 20.0; }

  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    ASSERT_TRUE(content) << error;
    ids = content->stages->GetAllIdSets();
    ASSERT_FALSE(ids.empty());
    for (const IdSet& id : ids) answers.push_back(content->stages->GetStageData(id)->AnswerInputs);
  }
  void TearDown() override {
    SetDevelopmentMode(false);
    AnswerPlayer::IsRequestAnswer = false;
    GameTest::TearDown();
  }

  // A fresh engine and process state, then the shipped catalogue booted on `id`.
  bool Boot(const IdSet& id, std::vector<MoveToken> moves = {}) {
    Engine::Reset();
    ForgetProcessState();
    clears = 0;
    inputs = 0;
    driver = nullptr;
    if (!moves.empty()) {
      SceneObject& tools = SceneObject::Create("CommandLineTools");
      tools.DontDestroyOnLoad();
      driver = &tools.AddComponent<MoveDriver>(std::move(moves));
    }
    // The catalogue is read once; the game only reads it.
    if (!BootGame(GameContent(*content), id)) return false;
    DropTutorials();
    clearSubscription = GameStateHandler::OnClearEvent().Subscribe([this] { ++clears; });
    inputSubscription = InputRouter::OnGameInput().Subscribe([this] { ++inputs; });
    return true;
  }

  // What the rules say the moves lead to.
  TurnResult Simulate(const IdSet& id, const std::vector<InputType>& moves) const {
    std::string error;
    StageData copy = *content->stages->GetStageData(id);
    copy.Initialize();
    std::optional<PuzzleStage> stage = PuzzleStage::FromStageData(copy, error);
    EXPECT_TRUE(stage) << error;
    TurnResult result;
    if (!stage) return result;
    TurnSimulator simulator(*stage);
    result.state = PuzzleState::Initial(*stage);
    for (InputType move : moves) {
      const TurnResult turn = simulator.Play(result.state, AnswerPlayer::ToDirection(move));
      if (turn.outcome != TurnOutcome::Refused) result = turn;
    }
    return result;
  }

  std::optional<GameContent> content;
  std::vector<IdSet> ids;
  std::vector<std::vector<InputType>> answers;
  MoveDriver* driver = nullptr;
  int clears = 0;
  int inputs = 0;
  Subscription clearSubscription;
  Subscription inputSubscription;
};

TEST_F(SolutionPlaybackTest, EveryStoredSolutionClearsItsStageThroughThePlayback) {
  SetDevelopmentMode(true);
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i].ToString());
    ASSERT_TRUE(Boot(ids[i]));
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    // The playback restarts the stage and plays the solution from its first move.
    Tap(Key::A);
    ASSERT_GE(FramesUntilState(State::Initialize, 5), 0);
    inputs = 0;
    const int frames = FramesUntilState(State::Cleared, 3000);
    ASSERT_GE(frames, 0) << "not cleared; the game stopped in "
                         << GameStateHandler::StateName(GameStateHandler::Current()) << " after "
                         << inputs << " of " << answers[i].size() << " moves";
    EXPECT_EQ(inputs, static_cast<int>(answers[i].size()));
    EXPECT_EQ(clears, 1);
  }
}

TEST_F(SolutionPlaybackTest, WrongSolutionsDoNotClearAndEndWhereTheRulesSay) {
  struct Case {
    std::string name;
    size_t stage;
    std::vector<InputType> moves;
  };
  std::vector<Case> cases;
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::vector<InputType>& answer = answers[i];
    cases.push_back({"without its last move", i, {answer.begin(), answer.end() - 1}});
    std::vector<InputType> otherStart = answer;
    otherStart[0] = answer[0] == InputType::XPlus ? InputType::ZPlus : InputType::XPlus;
    cases.push_back({"with another first move", i, otherStart});
    cases.push_back({"with the next stage's solution", i, answers[(i + 1) % ids.size()]});
  }
  for (const Case& c : cases) {
    const IdSet& id = ids[c.stage];
    SCOPED_TRACE(id.ToString() + " " + c.name);
    const TurnResult expected = Simulate(id, c.moves);
    // A wrong solution that the rules let clear would be a faulty case, not a game fault.
    ASSERT_NE(expected.state.status, PuzzleState::Status::Cleared);

    std::vector<MoveToken> tokens;
    for (InputType move : c.moves) tokens.push_back(MoveTokenOf(move));
    ASSERT_TRUE(Boot(id, tokens));
    ASSERT_GE(FramesUntil([this] { return driver->IsIdle(); }, 3000), 0);
    // Long enough for a clear that began in the last turn to show.
    Frames(static_cast<int>(1.5 / step));
    EXPECT_EQ(clears, 0);
    const State state = GameStateHandler::Current();
    EXPECT_EQ(state,
              expected.state.status == PuzzleState::Status::Dead ? State::GameOver : State::Play);
    const PlayerModel* model = ModelProvider::PlayerModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Cells(model->OriginalPlayerPos(), model->FusionedPlayerPos()),
              Cells(expected.state.player, expected.state.Partner()));
  }
}

}  // namespace
}  // namespace tw
