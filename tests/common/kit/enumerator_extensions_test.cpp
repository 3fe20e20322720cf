/*
 * Checks WaitAll, which starts a list of routines on an owner component and ends once none of them
 * is running any more, whether they finished or were stopped. `runner` drives the waiting routine
 * while `host` owns the ones waited for, so a test can destroy or deactivate the host and watch
 * the wait go on alone. Each routine writes to `log`, whose order is the evidence.
 */
#include "common/kit/enumerator_extensions.h"

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class Host : public Component {};

class WaitAllTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = &SceneObject::Create("host").AddComponent<Host>();
    runner = &SceneObject::Create("runner").AddComponent<Host>();
  }
  Host* host = nullptr;
  Host* runner = nullptr;
  std::vector<std::string> log;
};

// The name is taken by value because the body first runs when the routine is started, after a
// temporary argument would be gone. `log` is a reference and must outlive the routine.
Routine Timed(std::string name, double seconds, std::vector<std::string>& log) {
  log.push_back("start " + name);
  co_await WaitForSeconds{seconds};
  log.push_back("end " + name);
}

Routine RunAll(PoolVector<Routine> routines, Component& owner, std::vector<std::string>& log) {
  log.push_back("before");
  co_await EnumeratorExtensions::WaitAll(std::move(routines), owner);
  log.push_back("after");
}

TEST_F(WaitAllTest, StartsEveryRoutineFirstAndEndsWithTheLongest) {
  PoolVector<Routine> routines;
  routines.push_back(Timed("a", 0.2, log));
  routines.push_back(Timed("b", 0.5, log));
  routines.push_back(Timed("c", 0.3, log));
  RoutineHandle h = runner->StartRoutine(RunAll(std::move(routines), *host, log));
  // No frame has passed yet: starting the outer routine runs it, and each inner one, up to its
  // first wait.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "start a", "start b", "start c"}));

  // 0.5 s at 1/60 s is 30 frames.
  const int frames = FramesUntil([&] { return h.IsDone(); });
  EXPECT_EQ(frames, 30);
  // The ends follow the durations, 0.2, 0.3 and 0.5 s, not the order in the list.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "start a", "start b", "start c", "end a",
                                           "end c", "end b", "after"}));
}

TEST_F(WaitAllTest, NothingToWaitForEndsAtTheFirstStep) {
  RoutineHandle h = runner->StartRoutine(RunAll({}, *host, log));
  // An empty list finishes inside StartRoutine, without needing a frame.
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
}

TEST_F(WaitAllTest, NothingStartsBeforeTheFirstStep) {
  PoolVector<Routine> routines;
  routines.push_back(Timed("a", 0.2, log));
  Routine waiting = EnumeratorExtensions::WaitAll(std::move(routines), *host);
  EXPECT_TRUE(log.empty());
  RoutineHandle h = runner->StartRoutine(std::move(waiting));
  EXPECT_EQ(log, (std::vector<std::string>{"start a"}));
  EXPECT_FALSE(h.IsDone());
}

TEST_F(WaitAllTest, RoutinesStopWithTheirOwnerAndTheWaitEnds) {
  PoolVector<Routine> routines;
  routines.push_back(Timed("a", 0.2, log));
  routines.push_back(Timed("b", 1.0, log));
  RoutineHandle h = runner->StartRoutine(RunAll(std::move(routines), *host, log));
  Frames(1);
  // Both routines are dropped before their "end" lines, and the wait must count them as over or it
  // would never finish.
  host->Object().Destroy();
  Frames(1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(log, (std::vector<std::string>{"before", "start a", "start b", "after"}));
  // Two seconds, longer than b's one second, so a routine that survived its owner would have
  // logged its end by now.
  Frames(120);
  EXPECT_EQ(log.back(), "after");
}

TEST_F(WaitAllTest, RoutinesStopWhenTheOwnerIsDeactivated) {
  PoolVector<Routine> routines;
  routines.push_back(Timed("a", 0.2, log));
  RoutineHandle h = runner->StartRoutine(RunAll(std::move(routines), *host, log));
  host->Object().SetActive(false);
  // Checked without a frame in between, so the wait has to end during the deactivation itself.
  EXPECT_TRUE(h.IsDone());
  Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "start a", "after"}));
}

}  // namespace
}  // namespace tw
