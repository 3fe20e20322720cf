/*
 * Checks that the R key restarts the stage only in the hub states that allow a retry, and once for
 * each press. The fixture counts the hub's retry and load events while a RetryListener on a bare
 * scene object reads the injected keys. No stage is built here, so the tests move the hub from
 * state to state themselves, by Enter or by direct calls.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "game/flow/retry_listener.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

using State = GameStateHandler::GameState;

class RetryListenerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameStateHandler::ResetForTests();
    retries = GameStateHandler::OnRetryEvent().Subscribe([this] { ++retryCount; });
    loads = GameStateHandler::OnLoadEvent().Subscribe([this](const IdSet& id) {
      ++loadCount;
      lastLoad = id;
    });
    SceneObject::Create("Game").AddComponent<RetryListener>();
  }
  void TearDown() override {
    retries.Dispose();
    loads.Dispose();
    GameStateHandler::ResetForTests();
    EngineTest::TearDown();
  }

  // Walks the hub to `state` the way a stage gets there.
  static void Enter(State state) {
    if (state == State::None) return;
    GameStateHandler::OnLoad({1, 2, 0});
    if (state == State::Loading) return;
    GameStateHandler::OnInitialize(StageData{});
    if (state == State::Initialize) return;
    GameStateHandler::OnPlay();
    if (state == State::Play) return;
    // GameOver branches off from Play, so it must return before the calls that lead to Clear and
    // Cleared.
    if (state == State::GameOver) {
      GameStateHandler::OnGameOver();
      return;
    }
    GameStateHandler::OnClear();
    if (state == State::Clear) return;
    GameStateHandler::OnCleared();
  }

  int retryCount = 0;
  int loadCount = 0;
  IdSet lastLoad;
  Subscription retries;
  Subscription loads;
};

TEST_F(RetryListenerTest, TheRKeyRestartsTheStageOnlyWhereTheHubAllowsIt) {
  struct Case {
    State state;
    bool retries;
  };
  const Case cases[] = {
      {State::None, false},    {State::Loading, false}, {State::Initialize, false},
      {State::Play, true},     {State::Clear, false},   {State::Cleared, true},
      {State::GameOver, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GameStateHandler::StateName(c.state));
    // Each case starts from a reset hub with new subscriptions, while the listener made in SetUp
    // serves them all.
    GameStateHandler::ResetForTests();
    retries = GameStateHandler::OnRetryEvent().Subscribe([this] { ++retryCount; });
    loads = GameStateHandler::OnLoadEvent().Subscribe([this](const IdSet& id) {
      ++loadCount;
      lastLoad = id;
    });
    Enter(c.state);
    // Enter raises a load event of its own through OnLoad, so the counts start only after it.
    retryCount = loadCount = 0;
    engine().GetInput().InjectKeyTap(Key::R);
    Frames(1);
    EXPECT_EQ(retryCount, c.retries ? 1 : 0);
    // The retry event comes in the frame of the key press, but the load that follows it is given
    // two more frames.
    Frames(2);
    EXPECT_EQ(loadCount, c.retries ? 1 : 0);
    if (c.retries) {
      EXPECT_EQ(lastLoad, (IdSet{1, 2, 0}));
    } else {
      EXPECT_EQ(GameStateHandler::Current(), c.state);
    }
  }
}

TEST_F(RetryListenerTest, AHeldKeyRetriesOnceAndOtherKeysNever) {
  Enter(State::Play);
  engine().GetInput().InjectKeyDown(Key::A);
  engine().GetInput().InjectKeyDown(Key::Z);
  Frames(3);
  EXPECT_EQ(retryCount, 0);
  engine().GetInput().InjectKeyDown(Key::R);
  Frames(1);
  EXPECT_EQ(retryCount, 1);
  // Back in play while the key is still held: no second retry.
  Frames(1);
  ASSERT_EQ(GameStateHandler::Current(), State::Loading);
  // Nothing in this bare scene finishes the load, so the test brings the hub back to Play, where a
  // retry is allowed again.
  GameStateHandler::OnInitialize(StageData{});
  GameStateHandler::OnPlay();
  Frames(10);
  EXPECT_EQ(retryCount, 1);
  // The release gets a frame of its own, so that the tap after it counts as a new press.
  engine().GetInput().InjectKeyUp(Key::R);
  Frames(1);
  engine().GetInput().InjectKeyTap(Key::R);
  Frames(1);
  EXPECT_EQ(retryCount, 2);
}

}  // namespace
}  // namespace tw::test
