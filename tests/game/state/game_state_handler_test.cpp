/*
 * Tests the static hub that holds the current stage and game state and publishes an event for each
 * change. The fixture subscribes a recorder to every stream and writes down the state seen inside
 * the handler, so a single list shows both the order of events and that the state changes before
 * publication. Reach brings the hub to a wanted state and empties that list. Frames moves the
 * engine forward, which a retry needs because its load comes one frame later.
 */
#include "game/state/game_state_handler.h"

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace tw {
namespace {

using GameState = GameStateHandler::GameState;

// Records every publication with the state seen from inside the handler.
class GameStateHandlerTest : public test::EngineTest {
 protected:
  // The reset has to come before the subscriptions, because it drops every subscriber. It also
  // clears what an earlier test left in the static hub.
  void SetUp() override {
    EngineTest::SetUp();
    GameStateHandler::ResetForTests();
    // Builds a handler for the streams without a payload. The inner lambda keeps only the pointer
    // to name, which works because the callers pass string literals.
    auto record = [this](const char* name) {
      return [this, name] {
        events.push_back(std::string(name) + ":" +
                         GameStateHandler::StateName(GameStateHandler::Current()));
      };
    };
    subs.push_back(GameStateHandler::OnLoadEvent().Subscribe([this](const IdSet& id) {
      events.push_back("load " + id.ToString() + ":" +
                       GameStateHandler::StateName(GameStateHandler::Current()));
    }));
    subs.push_back(GameStateHandler::OnInitializeEvent().Subscribe([this](const StageData& s) {
      events.push_back("initialize " + s.idSet.ToString() + ":" +
                       GameStateHandler::StateName(GameStateHandler::Current()));
    }));
    subs.push_back(GameStateHandler::OnPlayEvent().Subscribe(record("play")));
    subs.push_back(GameStateHandler::OnClearEvent().Subscribe(record("clear")));
    subs.push_back(GameStateHandler::OnClearedEvent().Subscribe(record("cleared")));
    subs.push_back(GameStateHandler::OnGameOverEvent().Subscribe(record("gameover")));
    subs.push_back(GameStateHandler::OnRetryEvent().Subscribe(record("retry")));
    subs.push_back(GameStateHandler::OnEndEvent().Subscribe(record("end")));
  }
  void TearDown() override {
    // The handlers write to events through this, so they are removed before the fixture goes away.
    subs.clear();
    GameStateHandler::ResetForTests();
    EngineTest::TearDown();
  }

  // Puts the hub into `state` the way the game gets there.
  void Reach(GameState state) {
    // OnLoad is accepted in every state, which lets a test call Reach repeatedly without a reset.
    GameStateHandler::OnLoad({1, 2, 0});
    StageData data;
    data.idSet = {1, 2, 0};
    switch (state) {
      case GameState::None:
        GameStateHandler::OnEnd();
        break;
      case GameState::Loading:
        break;
      case GameState::Initialize:
        GameStateHandler::OnInitialize(data);
        break;
      case GameState::Play:
        GameStateHandler::OnInitialize(data);
        GameStateHandler::OnPlay();
        break;
      case GameState::Clear:
      case GameState::Cleared:
        GameStateHandler::OnInitialize(data);
        GameStateHandler::OnPlay();
        GameStateHandler::OnClear();
        // Cleared is reached through Clear, so both states share the steps above.
        if (state == GameState::Cleared) GameStateHandler::OnCleared();
        break;
      case GameState::GameOver:
        GameStateHandler::OnInitialize(data);
        GameStateHandler::OnPlay();
        GameStateHandler::OnGameOver();
        break;
    }
    // A failed ASSERT returns only from Reach, not from the calling test, which would then go on
    // with the wrong state and the old events.
    ASSERT_EQ(GameStateHandler::Current(), state);
    events.clear();
  }

  std::vector<Subscription> subs;
  std::vector<std::string> events;
};

TEST_F(GameStateHandlerTest, StartsWithNoStageAndNoState) {
  EXPECT_EQ(GameStateHandler::Current(), GameState::None);
  EXPECT_FALSE(GameStateHandler::CurrentStageIdSet().has_value());
  EXPECT_FALSE(GameStateHandler::IsPlaying());
  EXPECT_FALSE(GameStateHandler::IsPlayingOrGameOver());
}

TEST_F(GameStateHandlerTest, AStageRunsThroughItsStatesAndHandlersSeeEachNewState) {
  GameStateHandler::OnLoad({2, 3, 1});
  EXPECT_EQ(GameStateHandler::CurrentStageIdSet(), (IdSet{2, 3, 1}));
  StageData data;
  data.idSet = {2, 3, 1};
  GameStateHandler::OnInitialize(data);
  GameStateHandler::OnPlay();
  GameStateHandler::OnGameOver();
  // The hub leaves GameOver for Play without a new load.
  GameStateHandler::OnPlay();  // the fatal move undone
  GameStateHandler::OnClear();
  GameStateHandler::OnCleared();
  EXPECT_EQ(events, (std::vector<std::string>{"load 2-3-A:Loading", "initialize 2-3-A:Initialize",
                                              "play:Play", "gameover:GameOver", "play:Play",
                                              "clear:Clear", "cleared:Cleared"}));
}

TEST_F(GameStateHandlerTest, GuardedOperationsIgnoreARepeatOfTheirOwnState) {
  Reach(GameState::Play);
  GameStateHandler::OnPlay();
  GameStateHandler::OnGameOver();
  GameStateHandler::OnGameOver();
  GameStateHandler::OnClear();  // accepted from GameOver: guards only compare with the target
  GameStateHandler::OnClear();
  GameStateHandler::OnCleared();
  GameStateHandler::OnCleared();
  EXPECT_EQ(events,
            (std::vector<std::string>{"gameover:GameOver", "clear:Clear", "cleared:Cleared"}));

  Reach(GameState::Initialize);
  // An untouched StageData is enough, since the call must be ignored before its content matters.
  StageData data;
  GameStateHandler::OnInitialize(data);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(GameStateHandler::Current(), GameState::Initialize);
}

TEST_F(GameStateHandlerTest, LoadAndEndAreAcceptedInEveryState) {
  // All seven states are listed, so a new one has to be added here by hand.
  for (GameState s : {GameState::None, GameState::Loading, GameState::Initialize, GameState::Play,
                      GameState::Clear, GameState::Cleared, GameState::GameOver}) {
    Reach(s);
    GameStateHandler::OnEnd();
    EXPECT_EQ(GameStateHandler::Current(), GameState::None) << GameStateHandler::StateName(s);
    Reach(s);
    GameStateHandler::OnLoad({4, 1, 0});
    // Exactly one load is published, even when the hub was already in Loading.
    EXPECT_EQ(events, (std::vector<std::string>{"load 4-1:Loading"}))
        << GameStateHandler::StateName(s);
  }
}

TEST_F(GameStateHandlerTest, QueriesAreTrueInTheirStatesOnly) {
  struct Case {
    GameState state;
    bool playing;
    bool playingOrGameOver;
  };
  // GameOver is the only state in which the two queries differ.
  const Case cases[] = {
      {GameState::None, false, false},       {GameState::Loading, false, false},
      {GameState::Initialize, false, false}, {GameState::Play, true, true},
      {GameState::Clear, false, false},      {GameState::Cleared, false, false},
      {GameState::GameOver, false, true},
  };
  for (const Case& c : cases) {
    Reach(c.state);
    EXPECT_EQ(GameStateHandler::IsPlaying(), c.playing) << GameStateHandler::StateName(c.state);
    EXPECT_EQ(GameStateHandler::IsPlayingOrGameOver(), c.playingOrGameOver)
        << GameStateHandler::StateName(c.state);
  }
}

TEST_F(GameStateHandlerTest, RetryIsNoneForOneFrameThenLoadsTheSameStage) {
  for (GameState s : {GameState::Play, GameState::GameOver, GameState::Cleared}) {
    Reach(s);
    // The state drops to None at once, and the retry handlers already see it. The load waits for
    // the next frame and uses 1-2, the stage that Reach loaded.
    GameStateHandler::OnRetry();
    EXPECT_EQ(GameStateHandler::Current(), GameState::None);
    EXPECT_EQ(events, (std::vector<std::string>{"retry:None"}));
    Frames(1);
    EXPECT_EQ(GameStateHandler::Current(), GameState::Loading) << GameStateHandler::StateName(s);
    EXPECT_EQ(events, (std::vector<std::string>{"retry:None", "load 1-2:Loading"}));
    Frames(3);
    EXPECT_EQ(events.size(), 2u);  // one load only
  }
}

TEST_F(GameStateHandlerTest, RetryIsRefusedWhileNoStageIsPlayable) {
  // These are the four states missing from the previous test's list. Clear is refused although
  // Cleared is accepted.
  for (GameState s :
       {GameState::None, GameState::Loading, GameState::Initialize, GameState::Clear}) {
    Reach(s);
    GameStateHandler::OnRetry();
    // Runs past the frame in which a wrongly accepted retry would load.
    Frames(2);
    EXPECT_TRUE(events.empty()) << GameStateHandler::StateName(s);
    EXPECT_EQ(GameStateHandler::Current(), s);
  }
}

TEST_F(GameStateHandlerTest, RetryLoadsTheIdentifierCurrentWhenTheFrameArrives) {
  Reach(GameState::Play);
  GameStateHandler::OnRetry();
  // Loads 1-3 at once while the retry is still pending. When the frame arrives, the retry reads
  // the current identifier and loads 1-3 a second time; had it stored the identifier when it was
  // called, the last event would be 1-2.
  GameStateHandler::OnNextStage();  // stepping in the same frame
  Frames(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"retry:None", "load 1-3:Loading", "load 1-3:Loading"}));
}

TEST_F(GameStateHandlerTest, PendingRetryIsDroppedByAReset) {
  Reach(GameState::Play);
  GameStateHandler::OnRetry();
  GameStateHandler::ResetForTests();
  // The reset has also dropped the recorder, so events could not show a late load. The test looks
  // at the hub's state and stage instead.
  Frames(2);
  EXPECT_EQ(GameStateHandler::Current(), GameState::None);
  EXPECT_FALSE(GameStateHandler::CurrentStageIdSet().has_value());
}

TEST_F(GameStateHandlerTest, SteppingLoadsTheNeighbourOfTheCurrentStage) {
  struct Case {
    void (*step)();
    IdSet expected;
  };
  // From 1-5 with sub-stage 2, a stage step changes stageId by one and sets subStageId to 0, while
  // a sub-stage step changes only subStageId, to 1 or 3.
  const Case cases[] = {
      {&GameStateHandler::OnPrevStage, {1, 4, 0}},
      {&GameStateHandler::OnNextStage, {1, 6, 0}},
      {&GameStateHandler::OnSubPrevStage, {1, 5, 1}},
      {&GameStateHandler::OnSubNextStage, {1, 5, 3}},
  };
  for (const Case& c : cases) {
    GameStateHandler::OnLoad({1, 5, 2});
    // Leaves Loading first, so that the check for Loading below can only be met by the step
    // itself. OnPlay is accepted straight from Loading.
    GameStateHandler::OnPlay();
    c.step();
    EXPECT_EQ(GameStateHandler::CurrentStageIdSet(), c.expected);
    EXPECT_EQ(GameStateHandler::Current(), GameState::Loading);
  }
}

TEST_F(GameStateHandlerTest, SteppingBeforeAnyLoadDoesNothing) {
  // There is no current identifier to step from, so nothing is loaded or published.
  GameStateHandler::OnNextStage();
  GameStateHandler::OnSubPrevStage();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(GameStateHandler::Current(), GameState::None);
}

TEST_F(GameStateHandlerTest, LoadHandlerThatInitializesFinishesBeforeLaterLoadHandlers) {
  // Subscribed after the recorder: the recorder sees Loading, the later one Initialize.
  std::vector<std::string> later;
  Subscription loader = GameStateHandler::OnLoadEvent().Subscribe([](const IdSet& id) {
    StageData data;
    data.idSet = id;
    data.Size = {1, 1, 1};
    data.BlockList = {BlockType::NormalBlock};
    data.Initialize();
    // Called from inside the load publication. The hub changes state and publishes the initialize
    // event before the remaining load handlers get their turn, so code subscribed later must not
    // expect to see Loading.
    GameStateHandler::OnInitialize(std::move(data));
  });
  Subscription after = GameStateHandler::OnLoadEvent().Subscribe([&](const IdSet&) {
    later.push_back(GameStateHandler::StateName(GameStateHandler::Current()));
  });
  GameStateHandler::OnLoad({3, 1, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"load 3-1:Loading", "initialize 3-1:Initialize"}));
  EXPECT_EQ(later, (std::vector<std::string>{"Initialize"}));
}

TEST_F(GameStateHandlerTest, InitializePayloadSurvivesAHandlerThatReloads) {
  std::vector<GridPos> sizes;
  bool reloaded = false;
  Subscription reload = GameStateHandler::OnInitializeEvent().Subscribe([&](const StageData&) {
    // The nested OnInitialize below publishes to this same handler, so without the flag it would
    // call itself without end.
    if (reloaded) return;
    reloaded = true;
    GameStateHandler::OnLoad({9, 9, 0});
    StageData other;
    other.Size = {5, 5, 5};
    GameStateHandler::OnPlay();  // leave Initialize so the nested one is accepted
    GameStateHandler::OnInitialize(std::move(other));
  });
  // Subscribed after the reloading handler, so it first sees the nested stage of size 5 and then,
  // when the outer publication goes on, the original of size 2.
  Subscription read = GameStateHandler::OnInitializeEvent().Subscribe(
      [&](const StageData& s) { sizes.push_back(s.Size); });
  StageData first;
  first.Size = {2, 2, 2};
  Reach(GameState::Loading);
  // The outer publication must hold its own StageData. If it referred to a copy in the hub that
  // the nested call replaces, the second size would also read as 5.
  GameStateHandler::OnInitialize(first);
  // The nested publication completes first; the outer one still delivers its own payload.
  EXPECT_EQ(sizes, (std::vector<GridPos>{{5, 5, 5}, {2, 2, 2}}));
}

TEST_F(GameStateHandlerTest, ResetDropsSubscribersAndOldSubscriptionsStaySafe) {
  int plays = 0;
  Subscription s = GameStateHandler::OnPlayEvent().Subscribe([&] { ++plays; });
  // Keeps a stream from before the reset, to show what happens to code that stored one.
  Observable<Unit> old = GameStateHandler::OnPlayEvent();
  GameStateHandler::ResetForTests();
  // Accepted from None, so the hub does publish here; the count stays 0 because the subscriber is
  // gone.
  GameStateHandler::OnPlay();
  EXPECT_EQ(plays, 0);
  Subscription late = old.Subscribe([&] { ++plays; });  // a stream from before the reset
  EXPECT_FALSE(late.Active());
  // Disposing a subscription whose stream was dropped must do no harm, as must its destructor
  // afterwards.
  s.Dispose();
}

}  // namespace
}  // namespace tw
