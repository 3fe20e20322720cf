#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/move_driver.h"
#include "common/kit/modal_layer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/flow/retry_listener.h"
#include "game/input/input_router.h"
#include "game/input/undo_event_handler.h"
#include "game/model/player_model.h"
#include "game/state/game_state_handler.h"
#include "select/select_scene.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;
using K = MoveToken::Kind;

// The real game scene on small stages, driven by the scripted moves. Frames of every turn's
// start and end, undo and state change are recorded to check when each token went in.
class MoveDriverTest : public test::GameTest {
 protected:
  void TearDown() override {
    subscriptions.clear();
    GameTest::TearDown();
  }

  // The driver is made first, as the program does, so it updates before the scene.
  bool Start(const std::vector<test::CatalogueStage>& stages, std::vector<MoveToken> moves) {
    SceneObject& tools = SceneObject::Create("CommandLineTools");
    tools.DontDestroyOnLoad();
    driver = &tools.AddComponent<MoveDriver>(std::move(moves));
    auto frame = [] { return Engine::I().GetTime().FrameCount(); };
    subscriptions.push_back(
        InputRouter::OnGameInput().Subscribe([this, frame] { inputs.push_back(frame()); }));
    subscriptions.push_back(InputRouter::OnActionEnd().Subscribe([this, frame] {
      if (InputRouter::IsActionDoing()) ends.push_back(frame());
    }));
    subscriptions.push_back(UndoEventHandler::UndoPerformedObservable().Subscribe(
        [this, frame] { undos.push_back(frame()); }));
    auto state = [this, frame] { states.push_back({GameStateHandler::Current(), frame()}); };
    subscriptions.push_back(GameStateHandler::OnPlayEvent().Subscribe(state));
    subscriptions.push_back(GameStateHandler::OnRetryEvent().Subscribe(state));
    subscriptions.push_back(GameStateHandler::OnLoadEvent().Subscribe(state));
    subscriptions.push_back(GameStateHandler::OnGameOverEvent().Subscribe(state));
    subscriptions.push_back(GameStateHandler::OnClearEvent().Subscribe(state));
    return BootGame(stages, {1, 1, 0});
  }
  int UntilIdle(int limit = 2000) {
    return FramesUntil([this] { return driver->IsIdle(); }, limit);
  }
  // Frame of the n-th (from 0) change into `state`, or -1.
  int64_t StateFrame(State state, int n = 0) const {
    for (const auto& [s, f] : states) {
      if (s == state && n-- == 0) return f;
    }
    return -1;
  }

  // A floor five cells long; the player at its -x end.
  static std::vector<test::CatalogueStage> Floor() { return {{{1, 1, 0}, {"#####", "P...."}}}; }

  MoveDriver* driver = nullptr;
  std::vector<Subscription> subscriptions;
  std::vector<int64_t> inputs;
  std::vector<int64_t> ends;
  std::vector<int64_t> undos;
  std::vector<std::pair<State, int64_t>> states;
};

TEST_F(MoveDriverTest, EachMoveGoesInOneFrameAfterTheGameIsReady) {
  // A block stands in the way of the third move: the rule refuses it, its turn still ends
  // and the next move follows it like any other.
  ASSERT_TRUE(Start({{{1, 1, 0}, {"###\n###", "P..\n..#"}}},
                    {{K::XPlus}, {K::XPlus}, {K::ZPlus}, {K::XMinus}, {K::ZPlus}}));
  EXPECT_FALSE(driver->IsIdle());
  ASSERT_GE(UntilIdle(), 0);
  ASSERT_EQ(inputs.size(), 5u);
  ASSERT_EQ(ends.size(), 5u);
  EXPECT_EQ(inputs[0], StateFrame(State::Play) + 1);
  for (size_t i = 1; i < inputs.size(); ++i) {
    EXPECT_EQ(inputs[i], ends[i - 1] + 1) << "move " << i;
  }
  // The third move ran into the block at (2, 1, 1): refused, so it ended where it began.
  EXPECT_EQ(ends[2], inputs[2]);
  EXPECT_EQ(driver->Issued(), 5u);
  EXPECT_EQ(GameStateHandler::Current(), State::Play);
}

TEST_F(MoveDriverTest, UndoAndRetryGoInOneFrameAfterTheGameIsReady) {
  ASSERT_TRUE(Start(Floor(), {{K::XPlus}, {K::Undo}, {K::XPlus}, {K::Retry}}));
  ASSERT_GE(UntilIdle(), 0);
  ASSERT_EQ(ends.size(), 2u);
  ASSERT_EQ(undos.size(), 1u);
  // Issued one frame after the turn's end and taken at once; the next token a frame later.
  EXPECT_EQ(undos[0], ends[0] + 1);
  EXPECT_EQ(inputs[1], undos[0] + 2);
  EXPECT_EQ(StateFrame(State::None), ends[1] + 1);
  // The retry reloads the same stage on the next frame, and the driver waits for its play.
  EXPECT_EQ(StateFrame(State::Loading, 1), StateFrame(State::None) + 1);
  EXPECT_GE(StateFrame(State::Play, 1), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(),
            ModelProvider::CachedStageData()->SpawnPos);
}

TEST_F(MoveDriverTest, TokensReachTheStageUnderACardThatHoldsThePlayersKeys) {
  ASSERT_TRUE(Start(Floor(), {{K::Wait, 1.5}, {K::XPlus}, {K::Undo}, {K::XPlus}, {K::Retry}}));
  // Something modal over the stage, as a tutorial card or the settings panel is.
  SceneObject::Create("Card").AddComponent<ModalLayer>();
  ASSERT_GE(UntilIdle(), 0);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(undos.size(), 1u);
  EXPECT_GE(StateFrame(State::None), 0) << "the retry went in";
}

TEST_F(MoveDriverTest, WaitLetsGameTimePassFirst) {
  struct Case {
    double seconds;
    int64_t frames;
  };
  for (const Case& c : {Case{0.5, 30}, Case{1.25, 75}, Case{0, 0}}) {
    SCOPED_TRACE(c.seconds);
    Engine::Reset();
    ForgetProcessState();
    inputs.clear();
    ends.clear();
    subscriptions.clear();
    ASSERT_TRUE(Start(Floor(), {{K::XPlus}, {K::Wait, c.seconds}, {K::XPlus}}));
    ASSERT_GE(UntilIdle(), 0);
    ASSERT_EQ(inputs.size(), 2u);
    // A wait of nothing still takes the frame it is looked at in.
    EXPECT_EQ(inputs[1], ends[0] + std::max<int64_t>(c.frames, 1) + 1);
  }
}

TEST_F(MoveDriverTest, MovesWhileTheGameIsOverArePassedOverUpToTheUndo) {
  LogCapture log;
  // -x tips the cube off the floor's end.
  ASSERT_TRUE(
      Start(Floor(), {{K::XMinus}, {K::XPlus}, {K::ZPlus}, {K::Undo}, {K::XPlus}, {K::XPlus}}));
  ASSERT_GE(UntilIdle(), 0);
  EXPECT_GE(StateFrame(State::GameOver), 0);
  EXPECT_EQ(driver->Skipped(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "--moves: 2 move(s) from \"+x\" (token 2) skipped: the game is over"));
  ASSERT_EQ(undos.size(), 1u);
  EXPECT_EQ(inputs.size(), 3u);
  EXPECT_EQ(GameStateHandler::Current(), State::Play);
  const GridPos spawn = ModelProvider::CachedStageData()->SpawnPos;
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), spawn + GridPos(2, 0, 0));
}

TEST_F(MoveDriverTest, TokensLeftWhenAClearTakesThePlayerAwayAreDroppedWithAWarning) {
  LogCapture log;
  // The first tip fuses with the partner, the second stands the body on the goal.
  ASSERT_TRUE(Start({{{1, 1, 0}, {"###G", "P.F."}}, {{1, 2, 0}, {"#P"}}},
                    {{K::XPlus}, {K::XPlus}, {K::XMinus}, {K::ZPlus}}));
  ASSERT_GE(FramesUntilState(State::Clear, 600), 0);
  EXPECT_FALSE(driver->IsIdle());
  ASSERT_GE(UntilIdle(600), 0);
  EXPECT_EQ(engine().GetWorld().ActiveScene().Name(), "Select");
  EXPECT_EQ(driver->Dropped(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "--moves: the stage was left with 2 token(s) not played, from \"-x\""));
  EXPECT_EQ(inputs.size(), 2u);
}

}  // namespace
}  // namespace tw
