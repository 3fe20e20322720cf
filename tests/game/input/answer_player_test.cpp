/*
 * Checks the playback of a stage's stored solution at three levels. On a small built stage,
 * recorded frame numbers of inputs and turn ends show when AnswerPlayer issues its moves. On a
 * bare scene, AnswerListener is checked for turning key A into a request and, during play, a
 * retry. In the full game both work together: the key restarts the stage, the player takes up the
 * request and the moves must reach the goal. The static IsRequestAnswer flag links the two
 * components, so the tests clear it to keep one test's request out of the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/development_mode.h"
#include "game/input/answer_listener.h"
#include "game/input/answer_player.h"
#include "game/model/direction.h"
#include "support/game_fixture.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using State = GameStateHandler::GameState;

// The cube starts at (3, 2, 3) on a floor at height 1, with a wall on (4, 2, 4).
class AnswerPlayerTest : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    answer = &game->AddComponent<AnswerPlayer>();
    moveFrames = InputRouter::OnGameInput().Subscribe(
        [this] { inputFrames.push_back(Engine::I().GetTime().FrameCount()); });
    endFrames = InputRouter::OnActionEnd().Subscribe(
        [this] { actionEndFrames.push_back(Engine::I().GetTime().FrameCount()); });
  }
  void TearDown() override {
    moveFrames.Dispose();
    endFrames.Dispose();
    AnswerPlayer::IsRequestAnswer = false;
    TurnTest::TearDown();
  }
  // The request and the inputs are set before the stage starts, because the playback takes them up
  // from there. playFrame marks the start of play, and the records are cleared last so that they
  // hold this run alone, also when a test starts a second time.
  void StartWithAnswer(std::vector<InputType> inputs, bool request = true) {
    AnswerPlayer::IsRequestAnswer = request;
    data.AnswerInputs = std::move(inputs);
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Cell({4, 2, 4}, '#').Spawn({3, 2, 3});
    StartStage(builder);
    playFrame = Engine::I().GetTime().FrameCount();
    inputFrames.clear();
    actionEndFrames.clear();
  }
  // Until the request has been taken up and the last move's turn has ended.
  int RunPlayback() {
    // A request still pending after 5 frames gives -1, which callers reject with ASSERT_GE.
    // Without this first wait, the second could succeed before the playback had begun.
    if (FramesUntil([] { return !AnswerPlayer::IsRequestAnswer; }, 5) < 0) return -1;
    return FramesUntil(
        [this] { return !answer->IsPlayingAnswer() && !InputRouter::IsActionDoing(); }, 600);
  }

  AnswerPlayer* answer = nullptr;
  int64_t playFrame = 0;
  std::vector<int64_t> inputFrames;
  std::vector<int64_t> actionEndFrames;
  Subscription moveFrames;
  Subscription endFrames;
};

TEST_F(AnswerPlayerTest, StoredDirectionsAreTheFourMoves) {
  EXPECT_EQ(AnswerPlayer::ToDirection(InputType::XPlus), Direction::XPlus);
  EXPECT_EQ(AnswerPlayer::ToDirection(InputType::XMinus), Direction::XMinus);
  EXPECT_EQ(AnswerPlayer::ToDirection(InputType::ZPlus), Direction::ZPlus);
  EXPECT_EQ(AnswerPlayer::ToDirection(InputType::ZMinus), Direction::ZMinus);
  // 7 is none of the four stored moves, so the conversion has to fall back to Neutral.
  EXPECT_EQ(AnswerPlayer::ToDirection(static_cast<InputType>(7)), Direction::Neutral);
}

TEST_F(AnswerPlayerTest, EachMoveGoesInOneFrameAfterThePreviousTurnHasEnded) {
  // The second move runs into the wall: the rule refuses it, its turn still ends.
  StartWithAnswer({InputType::XPlus, InputType::ZPlus, InputType::XMinus, InputType::ZMinus});
  EXPECT_TRUE(AnswerPlayer::IsRequestAnswer);
  ASSERT_GE(RunPlayback(), 0);

  ASSERT_EQ(inputFrames.size(), 4u);
  ASSERT_EQ(actionEndFrames.size(), 4u);
  EXPECT_EQ(inputFrames[0], playFrame + 1);
  // Move i is compared with the end of turn i - 1: if the first turn ends in frame 40, the second
  // input must come in frame 41. Move 0 has no turn before it and is measured from playFrame
  // instead.
  for (size_t i = 1; i < inputFrames.size(); ++i) {
    EXPECT_EQ(inputFrames[i], actionEndFrames[i - 1] + 1) << "move " << i;
  }
  // The refused move counts as played too, so the index ends at 4, the size of the solution.
  EXPECT_EQ(answer->CurrentAnswerIdx(), 4);
  // From (3, 2, 3) the cube goes to (4, 2, 3), is stopped by the wall on (4, 2, 4), returns to (3,
  // 2, 3) and ends on (3, 2, 2).
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, 2, 2));
  // Nothing more is issued afterwards.
  Frames(60);
  EXPECT_EQ(inputFrames.size(), 4u);
}

TEST_F(AnswerPlayerTest, AnEmptySolutionEndsThePlaybackAtTheStartOfPlay) {
  StartWithAnswer({});
  Frames(2);
  EXPECT_FALSE(answer->IsPlayingAnswer());
  EXPECT_FALSE(AnswerPlayer::IsRequestAnswer);
  Frames(60);
  EXPECT_TRUE(inputFrames.empty());
}

TEST_F(AnswerPlayerTest, WithoutARequestNothingIsPlayed) {
  StartWithAnswer({InputType::XPlus}, false);
  Frames(60);
  EXPECT_TRUE(inputFrames.empty());
  EXPECT_TRUE(answer->AnswerInputs().empty());
}

TEST_F(AnswerPlayerTest, ANewRequestStartsAgainFromTheFirstMove) {
  StartWithAnswer({InputType::XPlus, InputType::XPlus, InputType::XPlus});
  // Interrupted after its first turn by a fresh start with a new request.
  ASSERT_GE(FramesUntil([this] { return actionEndFrames.size() == 1; }, 120), 0);
  // The first stage has to go before StartWithAnswer builds the second one in the same scene.
  stage.root->Destroy();
  StartWithAnswer({InputType::ZPlus, InputType::ZPlus});
  ASSERT_GE(RunPlayback(), 0);
  EXPECT_EQ(inputFrames.size(), 2u);
  // Two steps from the spawn at z = 3 give z = 5. An index kept from the interrupted run would
  // have skipped the first of them.
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, 2, 5));
}

class AnswerListenerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The mode outlives the scene, so TearDown puts back the value found here.
    wasDevelopment = IsDevelopmentMode();
    GameStateHandler::ResetForTests();
    AnswerPlayer::IsRequestAnswer = false;
    retries = GameStateHandler::OnRetryEvent().Subscribe([this] { ++retryCount; });
    SceneObject::Create("Game").AddComponent<AnswerListener>();
  }
  void TearDown() override {
    retries.Dispose();
    SetDevelopmentMode(wasDevelopment);
    AnswerPlayer::IsRequestAnswer = false;
    GameStateHandler::ResetForTests();
    EngineTest::TearDown();
  }
  bool wasDevelopment = false;
  int retryCount = 0;
  Subscription retries;
};

TEST_F(AnswerListenerTest, KeyARequestsTheSolutionInDevelopmentModeOnly) {
  struct Case {
    const char* name;
    bool development;
    bool playing;  // else still loading
    bool requests;
    bool retries;
  };
  const Case cases[] = {
      {"in play", true, true, true, true},
      {"while loading: the request waits", true, false, true, false},
      {"not in development mode", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDevelopmentMode(c.development);
    AnswerPlayer::IsRequestAnswer = false;
    retryCount = 0;
    // Loading again takes the state out of the previous case's play, so a case with playing false
    // really stays in loading.
    GameStateHandler::OnLoad({1, 1, 0});
    if (c.playing) {
      GameStateHandler::OnInitialize(StageData{});
      GameStateHandler::OnPlay();
    }
    engine().GetInput().InjectKeyTap(Key::A);
    Frames(1);
    EXPECT_EQ(AnswerPlayer::IsRequestAnswer, c.requests);
    // A retry is due only in play. While loading, the flag alone is set and waits for the stage to
    // start.
    EXPECT_EQ(retryCount, c.retries ? 1 : 0);
    Frames(2);
  }
}

// The real game scene: key A restarts the stage and its stored solution plays through to
// the goal by the same turns as the player's own moves.
class AnswerPlaybackGameTest : public GameTest {};

TEST_F(AnswerPlaybackGameTest, KeyAPlaysTheShippedSolutionOfAStage) {
  const bool wasDevelopment = IsDevelopmentMode();
  SetDevelopmentMode(true);
  std::string error;
  std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  ASSERT_TRUE(content) << error;
  const IdSet id = content->stages->GetAllIdSets().front();
  // Copied, because content is moved into BootGame below and the move count is compared with the
  // solution afterwards.
  const std::vector<InputType> solution = content->stages->GetStageData(id)->AnswerInputs;
  ASSERT_FALSE(solution.empty());
  ASSERT_TRUE(BootGame(std::move(*content), id));
  DropTutorials();
  ASSERT_GE(FramesUntilState(State::Play, 200), 0);
  // The scene's own once it has them.
  SceneObject& object = SceneObject::Create("Answer");
  AnswerPlayer* found = Find<AnswerPlayer>();
  AnswerPlayer& player = found ? *found : object.AddComponent<AnswerPlayer>();
  if (!Find<AnswerListener>()) object.AddComponent<AnswerListener>();
  int moves = 0;
  int retries = 0;
  // Subscribed once play has begun and before the key is tapped, so the count covers the
  // playback's moves.
  Subscription counting = InputRouter::OnGameInput().Subscribe([&moves] { ++moves; });
  Subscription retrying = GameStateHandler::OnRetryEvent().Subscribe([&retries] { ++retries; });

  Tap(Key::A);
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(AnswerPlayer::IsRequestAnswer);
  // The key must have left Play already, or the next wait would be met at once by the old round.
  EXPECT_NE(GameStateHandler::Current(), State::Play);
  ASSERT_GE(FramesUntilState(State::Play, 200), 0);
  // The start is awaited on its own, since the wait after it asks for no playback and would also
  // hold before the first move.
  ASSERT_GE(FramesUntil([&] { return player.IsPlayingAnswer(); }, 5), 0);
  ASSERT_GE(
      FramesUntil([&] { return !player.IsPlayingAnswer() && !InputRouter::IsActionDoing(); }, 6000),
      0);
  EXPECT_EQ(moves, static_cast<int>(solution.size()));

  const PlayerModel* model = ModelProvider::PlayerModel();
  ASSERT_TRUE(model->IsFusioned());
  GridPos lower = model->OriginalPlayerPos();
  GridPos upper = *model->FusionedPlayerPos();
  // Either cube may be on top, so the two are ordered by height first. A body lying flat has equal
  // heights and fails the next check; one standing on (2, 2, 3) and (2, 3, 3) needs its goal block
  // at (2, 1, 3).
  if (upper.y < lower.y) std::swap(lower, upper);
  EXPECT_EQ(upper, lower + GridPos(0, 1, 0));
  EXPECT_EQ(ModelProvider::CachedStageData()->BlockTypeAt(lower - GridPos(0, 1, 0)),
            BlockType::GoalBlock);
  counting.Dispose();
  retrying.Dispose();
  SetDevelopmentMode(wasDevelopment);
}

}  // namespace
}  // namespace tw::test
