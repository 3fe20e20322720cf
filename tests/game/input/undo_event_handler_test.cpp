/*
 * Taps of Z travel through the keyboard listener and the input controller to the undo handler,
 * which reverses the newest closed step and answers with a sound, a pulse and an event. If a turn
 * still has its step open, the handler keeps the request and carries it out when the step closes,
 * provided the state then allows it. Initialising a stage drops both the history and held
 * requests. The tests' records write their names into a shared list, so its contents show what was
 * reversed and in what order.
 */
#include <functional>
#include <string>
#include <vector>

#include "common/services/audio/audio_test_clips.h"
#include "common/services/audio/se_manager.h"
#include "common/services/vibration/vibration_controller.h"
#include "common/services_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/rumble.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "game/input/input_controller.h"
#include "game/input/pc_input_listener.h"
#include "game/input/undo_event_handler.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

using GameState = GameStateHandler::GameState;

// Has no behaviour of its own; it gives the simulated turns a component to run their routine on.
class Host : public Component {};

class RecordingRumble : public Rumble {
 public:
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
  std::vector<int> pulses;
};

// A game scene with keyboard input and the undo handler; undo inputs are Z taps. Sounds
// go to a silent output; `feedbacks` counts the undo sounds.
class UndoEventHandlerTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    AudioDevice::I().SetEnabled(false);
    SetPlatformRumble(&rumble);
    VibrationController::Initialize();
    SEClipDatabase clips;
    clips.clipDataList.push_back({SEClipName::UNDO, test::ToneClip(0.1), 0.5f});
    SceneObject& services = SceneObject::Create("SingletonManagerObject");
    services.DontDestroyOnLoad();
    SEManager& se = services.AddComponent<SEManager>(clips, nullptr, 4);
    // Other sounds are filtered out, so the counter tells how often undo feedback was given.
    sounds = se.OnPlayed().Subscribe([this](const SEClipName& name) {
      if (name == SEClipName::UNDO) ++feedbacks;
    });
    SceneObject& scene = SceneObject::Create("game");
    scene.AddComponent<PCInputListener>();
    scene.AddComponent<InputController>();
    handler = &scene.AddComponent<UndoEventHandler>();
    host = &scene.AddComponent<Host>();
    performed = UndoEventHandler::UndoPerformedObservable().Subscribe([this] { ++performedCount; });
  }
  void TearDown() override {
    // These callbacks change counters of the fixture, so they end before the engine and the
    // fixture are taken down.
    performed.Dispose();
    sounds.Dispose();
    Engine::Reset();
    SetPlatformRumble(nullptr);
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    ServicesTest::TearDown();
  }

  // Walks through load, initialize and play instead of jumping to the state. On the way it passes
  // initialisation, where the handler clears the history, so steps meant for a test must be added
  // after this call.
  void Reach(GameState state) {
    GameStateHandler::OnLoad({1, 1, 0});
    if (state == GameState::Loading) return;
    StageData data;
    data.idSet = {1, 1, 0};
    GameStateHandler::OnInitialize(data);
    if (state == GameState::Initialize) return;
    GameStateHandler::OnPlay();
    if (state == GameState::Clear || state == GameState::Cleared) GameStateHandler::OnClear();
    if (state == GameState::Cleared) GameStateHandler::OnCleared();
    if (state == GameState::GameOver) GameStateHandler::OnGameOver();
    // None is reached by ending a stage that has been played.
    if (state == GameState::None) GameStateHandler::OnEnd();
    ASSERT_EQ(GameStateHandler::Current(), state);
  }

  // One closed step that notes `name` when undone.
  void ClosedStep(const std::string& name) {
    // The name is captured by value because the record runs long after this call has returned.
    UndoManager::AddRecord([this, name] { undone.push_back(name); });
    UndoManager::CompleteStep();
  }

  // A press of Z seen for one frame, then released; the controller emits one undo input.
  void TapUndo() {
    Input& input = engine().GetInput();
    input.PressKey(Key::Z);
    Frames(1);
    input.ReleaseKey(Key::Z);
    // This frame lets the input see the key up, so that a following tap counts as a new press.
    Frames(1);
  }

  // A turn as the pipeline runs it: a record at once, a 0.2 s animation, `midway`, a last
  // record, then the step is closed.
  static Routine Turn(UndoEventHandlerTest* t, std::function<void()> midway) {
    // The routine's parameters are copied into its own frame, so midway is still valid after the
    // wait.
    UndoManager::AddRecord([t] { t->undone.push_back("turn tip"); });
    co_await WaitForSeconds{0.2};
    if (midway) midway();
    UndoManager::AddRecord([t] { t->undone.push_back("turn end"); });
    // Nothing waits between the flag and the closing of the step, so a test that runs frames until
    // the flag is set finds the step already closed.
    t->turnClosed = true;
    UndoManager::CompleteStep();
  }
  void StartTurn(std::function<void()> midway = {}) {
    turnClosed = false;
    host->StartRoutine(Turn(this, std::move(midway)));
  }

  UndoEventHandler* handler = nullptr;
  Host* host = nullptr;
  RecordingRumble rumble;
  Subscription performed;
  Subscription sounds;
  int feedbacks = 0;
  int performedCount = 0;
  bool turnClosed = false;
  // Filled in the order in which records are undone, so the newest record of a step comes first.
  std::vector<std::string> undone;
};

TEST_F(UndoEventHandlerTest, UndoInputIsAdmittedOnlyWhilePlayingOrGameOver) {
  struct Case {
    GameState state;
    bool admitted;
  };
  const std::vector<Case> cases = {
      {GameState::None, false},    {GameState::Loading, false}, {GameState::Initialize, false},
      {GameState::Play, true},     {GameState::Clear, false},   {GameState::Cleared, false},
      {GameState::GameOver, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GameStateHandler::StateName(c.state));
    Reach(c.state);
    // A step is there to undo in every state, so an empty list below means the input was refused,
    // not that the history had nothing in it.
    ClosedStep("turn");
    // One fixture serves all the cases, so what the last one left behind is reset.
    undone.clear();
    feedbacks = 0;
    performedCount = 0;
    rumble.pulses.clear();
    VibrationController::Initialize();
    TapUndo();
    EXPECT_EQ(undone.size(), c.admitted ? 1u : 0u);
    EXPECT_EQ(feedbacks, c.admitted ? 1 : 0);
    EXPECT_EQ(performedCount, feedbacks);
    EXPECT_EQ(rumble.pulses, c.admitted ? std::vector<int>{20} : std::vector<int>{});
    // A refused undo leaves its step in place; it must not carry over into the next case.
    UndoManager::ClearRecords();
  }
}

TEST_F(UndoEventHandlerTest, EachAdmittedUndoReversesOneTurnAndGivesFeedbackEvenWhenEmpty) {
  Reach(GameState::Play);
  ClosedStep("first");
  ClosedStep("second");
  TapUndo();
  TapUndo();
  // Two steps are gone by now, so the third tap reverses nothing, yet it still gives the sound:
  // two names, three feedbacks.
  TapUndo();
  EXPECT_EQ(undone, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(feedbacks, 3);
}

TEST_F(UndoEventHandlerTest, StageInitialisationEmptiesTheHistory) {
  Reach(GameState::Play);
  ClosedStep("old stage");
  int changes = 0;
  Subscription s = UndoManager::ChangeRecordObservable().Subscribe([&] { ++changes; });
  Reach(GameState::Initialize);
  EXPECT_FALSE(UndoManager::AnyRecord());
  // Clearing the history is announced too, which lets listeners such as the undo button update.
  EXPECT_GT(changes, 0);
  GameStateHandler::OnPlay();
  TapUndo();
  EXPECT_TRUE(undone.empty());
}

TEST_F(UndoEventHandlerTest, UndoDuringATurnIsHeldUntilTheTurnClosesItsStep) {
  Reach(GameState::Play);
  ClosedStep("earlier turn");
  StartTurn();
  // The tap takes two frames, far less than the 0.2 s animation, so it falls while the turn's step
  // is still open.
  TapUndo();
  // Nothing was reversed under the running turn.
  EXPECT_FALSE(turnClosed);
  EXPECT_TRUE(undone.empty());
  EXPECT_EQ(handler->PendingUndoCount(), 1);
  EXPECT_EQ(feedbacks, 0);
  // A negative result would mean that the turn did not close within 60 frames.
  ASSERT_GE(FramesUntil([&] { return turnClosed; }, 60), 0);
  // The turn just made is the one undone, newest record first; the earlier one stays.
  EXPECT_EQ(undone, (std::vector<std::string>{"turn end", "turn tip"}));
  EXPECT_EQ(feedbacks, 1);
  EXPECT_EQ(handler->PendingUndoCount(), 0);
  // Two steps existed, the earlier turn and this one, and a single held undo removed one of them.
  EXPECT_EQ(UndoManager::StepCount(), 1);
}

TEST_F(UndoEventHandlerTest, HeldUndoIsDroppedWhenTheTurnReachesTheGoal) {
  Reach(GameState::Play);
  // The stage is cleared before the step closes. When the held undo comes due the state no longer
  // admits it, so it is dropped without feedback.
  StartTurn([] { GameStateHandler::OnClear(); });
  TapUndo();
  ASSERT_GE(FramesUntil([&] { return turnClosed; }, 60), 0);
  EXPECT_TRUE(undone.empty());
  EXPECT_EQ(feedbacks, 0);
  EXPECT_EQ(handler->PendingUndoCount(), 0);
  // Only the request is gone; the turn's own step remains in the history.
  EXPECT_EQ(UndoManager::StepCount(), 1);
}

TEST_F(UndoEventHandlerTest, HeldUndoOfAFatalTurnRevivesThePlayer) {
  Reach(GameState::Play);
  // Game over still admits undo, so the request survives the death. The records were made as tip,
  // revive, end and run backwards, and the middle one puts the game back into play.
  StartTurn([this] {
    GameStateHandler::OnGameOver();
    UndoManager::AddRecord([this] {
      undone.push_back("revive");
      GameStateHandler::OnPlay();
    });
  });
  TapUndo();
  ASSERT_GE(FramesUntil([&] { return turnClosed; }, 60), 0);
  EXPECT_EQ(undone, (std::vector<std::string>{"turn end", "revive", "turn tip"}));
  EXPECT_EQ(GameStateHandler::Current(), GameState::Play);
}

TEST_F(UndoEventHandlerTest, StageInitialisationDropsHeldUndos) {
  Reach(GameState::Play);
  StartTurn();
  TapUndo();
  ASSERT_EQ(handler->PendingUndoCount(), 1);
  // The new stage arrives with the turn's step still open, so the held request and the unfinished
  // recording both have to go.
  Reach(GameState::Initialize);
  EXPECT_EQ(handler->PendingUndoCount(), 0);
  EXPECT_FALSE(UndoManager::IsRecording());
}

TEST_F(UndoEventHandlerTest, SubscriptionsEndWithTheComponent) {
  Reach(GameState::Play);
  handler->Object().Destroy();
  // The destruction is given a frame to take effect before the step is added.
  Frames(1);
  ClosedStep("turn");
  StageData data;
  GameStateHandler::OnLoad({1, 1, 0});
  // With the handler alive this call would empty the history, so the surviving step shows that its
  // subscription has ended.
  GameStateHandler::OnInitialize(data);
  // Nobody cleared the history on initialisation.
  EXPECT_TRUE(UndoManager::AnyRecord());
}

}  // namespace
}  // namespace tw
