/*
 * Checks how UndoManager groups undo actions into steps and replays them. Records gather in an
 * open step, CompleteStep turns that step into one unit of history, and Undo runs the newest unit
 * backwards. The fixture counts change and close signals and logs the name of each record that
 * ran, so a test can tell order as well as absence. The manager is reached through static calls
 * and its contents outlive a test, so the fixture empties it before and after.
 */
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/state/undo_manager.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class UndoManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UndoManager::ClearRecords();
    changes = UndoManager::ChangeRecordObservable().Subscribe([this] { ++changeSignals; });
    closes = UndoManager::StepClosedObservable().Subscribe([this] { ++closeSignals; });
    // Zeroed after both subscriptions, so the counts in a test start from its own first action.
    changeSignals = 0;
  }
  void TearDown() override {
    // Actions made by Record hold a pointer to this fixture, so none may stay in the manager once
    // the fixture is destroyed.
    UndoManager::ClearRecords();
    EngineTest::TearDown();
  }
  // Adds a record that notes `name` in `log` when it runs.
  void Record(const std::string& name) {
    // The name is captured by value because the action runs at undo time, when the caller's string
    // may be gone.
    UndoManager::AddRecord([this, name] { log.push_back(name); });
  }

  std::vector<std::string> log;
  int changeSignals = 0;
  int closeSignals = 0;
  Subscription changes;
  Subscription closes;
};

// With steps of two and three records, an undo that crossed a step boundary or ran in recording
// order would give a different log.
TEST_F(UndoManagerTest, UndoReversesTheNewestStepNewestRecordFirst) {
  Record("tip model");
  Record("tip turn");
  UndoManager::CompleteStep();
  Record("second tip model");
  Record("second tip turn");
  Record("second fall");
  UndoManager::CompleteStep();
  EXPECT_EQ(UndoManager::StepCount(), 2);

  EXPECT_TRUE(UndoManager::Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"second fall", "second tip turn", "second tip model"}));
  log.clear();
  EXPECT_TRUE(UndoManager::Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"tip turn", "tip model"}));
  log.clear();
  // A third undo finds nothing.
  EXPECT_FALSE(UndoManager::Undo());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(UndoManager::AnyRecord());
}

// The running total is one signal per record (1, 2), one for the close (3) and one for the whole
// undo (4), although that undo runs two records.
TEST_F(UndoManagerTest, ChangeSignalsFollowRecordsClosesAndUndos) {
  Record("a");
  EXPECT_EQ(changeSignals, 1);
  Record("b");
  EXPECT_EQ(changeSignals, 2);
  UndoManager::CompleteStep();
  EXPECT_EQ(changeSignals, 3);
  EXPECT_EQ(closeSignals, 1);
  UndoManager::Undo();
  EXPECT_EQ(changeSignals, 4);
  // Nothing left: no effect and no signal.
  UndoManager::Undo();
  EXPECT_EQ(changeSignals, 4);
}

TEST_F(UndoManagerTest, TurnWithoutRecordsAddsNoStepAndNoSignal) {
  // No step is open here, so there is nothing to close and even the close signal stays silent.
  UndoManager::CompleteStep();
  EXPECT_EQ(changeSignals, 0);
  EXPECT_EQ(closeSignals, 0);
  EXPECT_FALSE(UndoManager::AnyRecord());

  // An opened step that recorded nothing is dropped the same way.
  UndoManager::BeginStep();
  EXPECT_TRUE(UndoManager::IsRecording());
  UndoManager::CompleteStep();
  EXPECT_FALSE(UndoManager::IsRecording());
  EXPECT_EQ(changeSignals, 0);
  // Closing an opened step is announced even when it is empty. The change signal stays quiet
  // because the history is as it was.
  EXPECT_EQ(closeSignals, 1);
  EXPECT_EQ(UndoManager::StepCount(), 0);
}

TEST_F(UndoManagerTest, RecordsOfTheOpenStepDoNotCountAsHistory) {
  // No BeginStep is needed: a lone record still lands in a step that CompleteStep can close.
  Record("a");
  EXPECT_FALSE(UndoManager::AnyRecord());
  EXPECT_FALSE(UndoManager::Undo());
  EXPECT_TRUE(log.empty());
  UndoManager::CompleteStep();
  EXPECT_TRUE(UndoManager::AnyRecord());
}

TEST_F(UndoManagerTest, UndoIsRefusedWhileAStepIsRecording) {
  Record("first turn");
  UndoManager::CompleteStep();
  // A second turn is half way through its step.
  UndoManager::BeginStep();
  // The first turn is already in the history, so this refusal comes from the open step, even
  // though it holds no record yet.
  EXPECT_FALSE(UndoManager::Undo());
  Record("second turn");
  EXPECT_FALSE(UndoManager::Undo());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(UndoManager::StepCount(), 1);
  UndoManager::CompleteStep();
  // Once closed, the newest turn is the one undone.
  EXPECT_TRUE(UndoManager::Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"second turn"}));
}

TEST_F(UndoManagerTest, UndoFromInsideAnUndoIsRefused) {
  Record("outer first");
  UndoManager::CompleteStep();
  // Starts as true, so only a refused inner call can make it false.
  bool nested = true;
  UndoManager::AddRecord([&] { nested = UndoManager::Undo(); });
  UndoManager::CompleteStep();
  EXPECT_TRUE(UndoManager::Undo());
  EXPECT_FALSE(nested);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(UndoManager::StepCount(), 1);
}

TEST_F(UndoManagerTest, RecordWithoutActionIsSkipped) {
  Record("before");
  UndoManager::AddRecord(nullptr);
  Record("after");
  UndoManager::CompleteStep();
  EXPECT_TRUE(UndoManager::Undo());
  EXPECT_EQ(log, (std::vector<std::string>{"after", "before"}));
}

TEST_F(UndoManagerTest, ClearRecordsDropsHistoryAndOpenStepWithTwoSignals) {
  Record("a");
  UndoManager::CompleteStep();
  Record("b");
  // The records and the close above have raised signals of their own, so the count restarts to
  // isolate ClearRecords.
  changeSignals = 0;
  UndoManager::ClearRecords();
  EXPECT_EQ(changeSignals, 2);
  EXPECT_FALSE(UndoManager::AnyRecord());
  EXPECT_FALSE(UndoManager::IsRecording());
  // The dropped open step is not closed later by a late CompleteStep.
  UndoManager::CompleteStep();
  EXPECT_EQ(UndoManager::StepCount(), 0);
  EXPECT_FALSE(UndoManager::Undo());
  EXPECT_TRUE(log.empty());
}

TEST_F(UndoManagerTest, RunningTweensJumpToTheirEndWithoutCallbacksBeforeTheRecordsRun) {
  float slide = 0.0f;
  float glow = 0.0f;
  bool slideCallback = false;
  TweenHandle slideTween =
      Tweens::To([&] { return slide; }, [&](float v) { slide = v; }, 4.0f, 1.0).OnComplete([&] {
        slideCallback = true;
      });
  Tweens::To([&] { return glow; }, [&](float v) { glow = v; }, 1.0f, 0.5).SetLoops(-1);
  // Lies outside the slide's range of 0 to 4, so a record that never ran cannot pass for one that
  // read the tween.
  float seenByRecord = -1.0f;
  UndoManager::AddRecord([&] { seenByRecord = slide; });
  UndoManager::CompleteStep();
  Frames(6);
  // The slide has to be caught midway. Had it already finished, the 4.0 read below would prove
  // nothing about the jump.
  ASSERT_GT(slide, 0.0f);
  ASSERT_LT(slide, 4.0f);

  ASSERT_TRUE(UndoManager::Undo());
  // The record reads the end value, so tweens settle first. In the other order a tween still
  // running could write over what a record had just restored.
  EXPECT_FLOAT_EQ(seenByRecord, 4.0f);
  EXPECT_FALSE(slideTween.IsActive());
  EXPECT_FALSE(slideCallback);
  // An endless loop has no end: it keeps playing.
  const float glowAfterUndo = glow;
  Frames(3);
  EXPECT_NE(glow, glowAfterUndo);
  EXPECT_EQ(engine().GetTweens().ActiveCount(), 1);
}

}  // namespace
}  // namespace tw
