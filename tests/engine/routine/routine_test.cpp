/*
 * Pins down when a coroutine started on a component runs: at once up to its first real wait, then
 * again when the frame, clock or handle it awaits lets it go on. The routines report through
 * references to locals of the test, so those locals have to outlive them. A routine also ends when
 * it is stopped through its handle or when its host object is deactivated or removed, and its
 * handle then reads as done.
 */
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class Host : public Component {};

class RoutineTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = &SceneObject::Create("host").AddComponent<Host>();
  }
  Host* host = nullptr;
};

Routine Nothing(int& steps) {
  ++steps;
  co_return;
}

TEST_F(RoutineTest, RoutineThatWaitsOnNothingFinishesWhenStarted) {
  int steps = 0;
  RoutineHandle h = host->StartRoutine(Nothing(steps));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(h.IsDone());
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner");
  co_return;
}

Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  // Inner finishes without waiting, so control comes straight back and the next entry is logged
  // before StartRoutine returns.
  co_await Inner(log);
  log.push_back("outer after inner");
  co_await NextFrame{};
  log.push_back("outer next frame");
}

TEST_F(RoutineTest, StartingRunsUpToTheFirstWaitAndNestedRoutinesRunInline) {
  std::vector<std::string> log;
  RoutineHandle h = host->StartRoutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner", "outer after inner"}));
  EXPECT_FALSE(h.IsDone());
  Frames(1);
  EXPECT_EQ(log.back(), "outer next frame");
  EXPECT_TRUE(h.IsDone());
}

Routine Wait(double seconds, int& finished) {
  co_await WaitForSeconds{seconds};
  ++finished;
}

TEST_F(RoutineTest, TimedWaitFollowsTheTimeScaleUnlessUnscaled) {
  int scaled = 0;
  // State comes in as a parameter because a coroutine copies its parameters into its frame, but
  // not the captures of its closure.
  auto unscaledWait = [](int& done) -> Routine {
    co_await WaitForSecondsRealtime{0.5};
    ++done;
  };
  int unscaled = 0;
  engine().GetTime().SetTimeScale(0.5);
  host->StartRoutine(Wait(0.5, scaled));
  host->StartRoutine(unscaledWait(unscaled));
  // These frames cover the 0.5 s of real time but only 0.25 s of scaled time, so the scaled wait
  // needs as many again.
  Frames(30);
  EXPECT_EQ(unscaled, 1);
  EXPECT_EQ(scaled, 0);
  Frames(30);
  EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, AwaitingAFinishedHandleContinuesInTheSameFrame) {
  int finished = 0;
  RoutineHandle done = host->StartRoutine(Nothing(finished));
  bool after = false;
  auto waiter = [](RoutineHandle h, bool& flag) -> Routine {
    co_await h;
    flag = true;
  };
  host->StartRoutine(waiter(done, after));
  EXPECT_TRUE(after);
}

TEST_F(RoutineTest, WaiterResumesInTheFrameTheAwaitedRoutineEnds) {
  int finished = 0;
  RoutineHandle slow = host->StartRoutine(Wait(0.1, finished));
  // No frame has this number, so a waiter that is not resumed fails the comparison.
  int64_t resumedFrame = -1;
  auto waiter = [](RoutineHandle h, int64_t& frame) -> Routine {
    co_await h;
    frame = Engine::I().GetTime().FrameCount();
  };
  host->StartRoutine(waiter(slow, resumedFrame));
  // Stops right after the frame that ends the slow routine; a waiter resumed one frame later would
  // still hold -1.
  FramesUntil([&] { return finished == 1; });
  EXPECT_EQ(resumedFrame, engine().GetTime().FrameCount());
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  int a = 0;
  int b = 0;
  RoutineHandle ha = host->StartRoutine(Wait(0.1, a));
  SceneObject& other = SceneObject::Create("other");
  RoutineHandle hb = other.AddComponent<Host>().StartRoutine(Wait(0.1, b));
  host->Object().SetActive(false);
  EXPECT_TRUE(ha.IsDone());
  other.Destroy();
  EXPECT_FALSE(hb.IsDone());  // removal happens at the end of the frame
  Frames(1);
  EXPECT_TRUE(hb.IsDone());
  // Well past both 0.1 s waits, so a routine still alive would have counted.
  Frames(20);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST_F(RoutineTest, StoppedRoutineWakesItsWaiters) {
  int never = 0;
  RoutineHandle slow = host->StartRoutine(Wait(10, never));
  bool after = false;
  SceneObject& other = SceneObject::Create("other");
  auto waiter = [](RoutineHandle h, bool& flag) -> Routine {
    co_await h;
    flag = true;
  };
  other.AddComponent<Host>().StartRoutine(waiter(slow, after));
  // The waiter's own object stays active, and it is resumed inside this call, without a frame.
  slow.Stop();
  EXPECT_TRUE(after);
}

Routine StopsItself(Host& host, int& steps) {
  ++steps;
  host.Object().SetActive(false);  // stops this very routine: must not free a running frame
  ++steps;
  co_await NextFrame{};
  ++steps;
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  int steps = 0;
  RoutineHandle h = host->StartRoutine(StopsItself(*host, steps));
  // The second step runs although the routine is already stopped; the third, behind the wait, does
  // not.
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(h.IsDone());
  Frames(2);
  EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace tw
