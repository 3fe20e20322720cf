/*
 * Checks the engine's main loop and its end: how frames advance scaled and unscaled time, when
 * RunUntil returns, and what Reset and program exit do to live objects, routines and timers. The
 * last two are tried on a component whose routine never finishes and whose OnDestroy calls back
 * into the engine.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class EngineLoopTest : public test::EngineTest {};

TEST_F(EngineLoopTest, TimeAdvancesScaledAndUnscaledWithAClampedStep) {
  Time& time = engine().GetTime();
  Frames(60);
  EXPECT_EQ(time.FrameCount(), 60);
  EXPECT_NEAR(time.TimeSinceStart(), 1.0, 1e-9);
  time.SetTimeScale(0.25);
  Frames(60);
  // 1.0 s from the first 60 frames plus 0.25 s from the next 60; the unscaled clock gets a full
  // second both times.
  EXPECT_NEAR(time.TimeSinceStart(), 1.25, 1e-9);
  EXPECT_NEAR(time.UnscaledTimeSinceStart(), 2.0, 1e-9);
  EXPECT_NEAR(time.DeltaTime(), STEP * 0.25, 1e-12);
  EXPECT_NEAR(time.UnscaledDeltaTime(), STEP, 1e-12);
  // A stall counts as at most the longest step; negative scales stop time.
  time.SetTimeScale(1);
  engine().Frame(5.0);
  EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), Time::MAXIMUM_DELTA_TIME);
  engine().Frame(-1.0);
  EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.0);
  time.SetTimeScale(-3);
  EXPECT_DOUBLE_EQ(time.TimeScale(), 0.0);
}

TEST_F(EngineLoopTest, RunUntilStopsAsSoonAsTheConditionHolds) {
  EXPECT_TRUE(engine().RunUntil([&] { return engine().GetTime().FrameCount() == 5; }, 100));
  EXPECT_EQ(engine().GetTime().FrameCount(), 5);
  EXPECT_FALSE(engine().RunUntil([] { return false; }, 3));
  // Five frames from the first call and all three allowed to the second, whose condition never
  // held.
  EXPECT_EQ(engine().GetTime().FrameCount(), 8);
}

class Looper : public Component {
 public:
  explicit Looper(std::vector<std::string>* log) : log(log) {}
  void Start() override { StartRoutine(Loop()); }
  void OnDestroy() override {
    if (log) log->push_back("destroy");
    // Reaching back into the engine while it goes away must be safe.
    subscription = Engine::I().GetReactive().DelayFrame(1, [] {});
  }

 private:
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
  std::vector<std::string>* log;
  Subscription subscription;
};

TEST_F(EngineLoopTest, ResetEndsEveryObjectRoutineAndTimer) {
  std::vector<std::string> log;
  SceneObject::Create("looper").AddComponent<Looper>(&log);
  SceneObject& persistent = SceneObject::Create("kept");
  persistent.AddComponent<Looper>(&log);
  persistent.DontDestroyOnLoad();
  int fired = 0;
  Subscription timer = engine().GetReactive().Timer(1, [&] { ++fired; });
  Frames(2);
  EXPECT_EQ(engine().GetRoutines().ActiveCount(), 2);
  Engine::Reset();
  // DontDestroyOnLoad keeps an object through scene changes, not through a Reset, so both loopers
  // report.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy", "destroy"}));
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 0);
  EXPECT_EQ(engine().GetRoutines().ActiveCount(), 0);
  Frames(120);
  // The timer was due after 60 frames, so 120 on the new engine would show it if it had been
  // carried over.
  EXPECT_EQ(fired, 0);
}

using EngineExitDeathTest = EngineLoopTest;

// The statement runs in a child process. std::exit runs static destructors without unwinding the
// stack, so the engine is torn down with the looper alive; its null log makes OnDestroy skip the
// entry.
TEST_F(EngineExitDeathTest, ProgramExitWithLiveObjectsShutsDownCleanly) {
  // The engine is a static: at exit it goes with objects, routines and timers still alive.
  EXPECT_EXIT(
      {
        SceneObject::Create("looper").AddComponent<Looper>(nullptr);
        Engine::I().RunFrames(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw
