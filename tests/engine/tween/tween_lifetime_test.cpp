/*
 * Checks when tweens end and who is told: by completing, by being killed, by losing the object
 * they drive or are linked to, or all at once through the manager. Some tests run whole frames to
 * pin down the order of component updates, tween updates, callbacks, resumed routines and object
 * removal. Others step the manager directly for exact values. A shared log records the order of
 * events. Routines that wait on a tween must go on however it ended, unless they were stopped
 * themselves.
 */
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using Strings = std::vector<std::string>;

// Adds nothing of its own; routines are started on a component, so the tests need one to hold
// them.
class Host : public Component {};

// Destroys its object from Update on a chosen frame.
class SelfDestroyer : public Component {
 public:
  // Compared for equality, so it has to be set before that frame's update; a frame already past
  // never matches.
  int64_t onFrame = -1;

 protected:
  void Update() override {
    if (Engine::I().GetTime().FrameCount() == onFrame) Object().Destroy();
  }
};

// Linear easing makes the expected value simply the elapsed share of the duration. The float is
// held by reference and must outlive the tween.
TweenHandle Linear(float& value, float end, double duration) {
  return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
      .SetEase(Ease::Linear);
}

// Notes in Update whether a tween is still playing.
class Watcher : public Component {
 public:
  // Must be set before the first frame, since Update uses it without a check.
  Strings* log = nullptr;
  TweenHandle watched;

 protected:
  void Update() override {
    log->push_back(watched.IsActive() ? "update: playing" : "update: done");
  }
};

class TweenLifetimeTest : public test::EngineTest {
 protected:
  int64_t Frame() { return engine().GetTime().FrameCount(); }
  TweenManager& Manager() { return engine().GetTweens(); }
  Strings log;
};

TEST_F(TweenLifetimeTest, ALinkedTweenEndsSilentlyWhenItsObjectIsRemoved) {
  // A link can be made to an object or to one of its components; both must end the tween when the
  // object goes.
  for (bool linkComponent : {false, true}) {
    SCOPED_TRACE(linkComponent ? "linked to a component" : "linked to the object");
    Engine::Reset();
    SceneObject& object = SceneObject::Create("block");
    auto& destroyer = object.AddComponent<SelfDestroyer>();
    destroyer.onFrame = 3;
    float v = 0;
    bool completed = false;
    TweenHandle h = Linear(v, 1.0f, 1.0).OnComplete([&] { completed = true; });
    if (linkComponent) {
      h.SetLink(destroyer);
    } else {
      h.SetLink(object);
    }
    Frames(3);
    // It still played in the frame of the Destroy call; the object leaves at its end.
    EXPECT_NEAR(v, 3.0f / 60.0f, 1e-5);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0);
    // Long enough for the one-second tween to have finished if it were still playing.
    Frames(60);
    EXPECT_NEAR(v, 3.0f / 60.0f, 1e-5);
    EXPECT_FALSE(completed);
    // Having ended is not the same as having completed: a lost link leaves IsComplete false.
    EXPECT_FALSE(h.IsComplete());
  }
}

TEST_F(TweenLifetimeTest, TransformTweensNeverTouchARemovedObject) {
  // Objects of a replaced scene go at once, not at the end of a frame.
  SceneObject& block = SceneObject::Create("block");
  // None of these tweens is linked; they only drive the block's transform, which alone must be
  // enough to end them.
  TweenHandle move = Tweens::Move(block.GetTransform(), {1, 2, 3}, 1.0);
  Sequence::Create().Append(Tweens::Scale(block.GetTransform(), 2.0f, 1.0));
  TweenHandle spin = Tweens::LocalRotate(block.GetTransform(), {0, 90, 0}, 1.0).SetLoops(-1);
  Frames(2);
  engine().GetWorld().ReplaceActiveScene("next");
  // Both calls push tweens to their end values, which here would mean writing to a transform that
  // is already gone.
  Manager().CompleteAll();
  Manager().KillAll(true);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(move.IsComplete());
  EXPECT_FALSE(spin.IsActive());
  Frames(2);
  EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(TweenLifetimeTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  float killed = 0, completed = 0, killedComplete = 0;
  int callbacks = 0;
  TweenHandle k = Linear(killed, 1.0f, 1.0).OnComplete([&] { ++callbacks; });
  TweenHandle c = Linear(completed, 1.0f, 1.0).OnComplete([&] { ++callbacks; });
  TweenHandle kc = Linear(killedComplete, 1.0f, 1.0).OnComplete([&] { ++callbacks; });
  // A quarter second is exact in binary, so the values below can be compared without a tolerance.
  Manager().Update(0.25, 0.25);
  k.Kill();
  c.Complete();
  kc.Kill(true);
  EXPECT_EQ(killed, 0.25f);
  EXPECT_EQ(completed, 1.0f);
  EXPECT_EQ(killedComplete, 1.0f);
  // One from Complete and one from Kill(true); a plain Kill runs no callback.
  EXPECT_EQ(callbacks, 2);
  EXPECT_FALSE(k.IsComplete());
  EXPECT_TRUE(c.IsComplete());
  EXPECT_TRUE(kc.IsComplete());
  // Ending an ended tween again does nothing, so the callback count stays at 2.
  c.Complete();
  kc.Kill(true);
  Manager().Update(1.0, 1.0);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(killed, 0.25f);
}

TEST_F(TweenLifetimeTest, AnEndlessTweenHasNoEndToCompleteTo) {
  float v = 0;
  bool completed = false;
  TweenHandle h = Linear(v, 1.0f, 1.0).SetLoops(-1).OnComplete([&] { completed = true; });
  Manager().Update(0.5, 0.5);
  // There is no last loop to jump to, so the call is ignored and the tween plays on: 0.5 plus 0.25
  // gives 0.75.
  h.Complete();
  EXPECT_TRUE(h.IsActive());
  Manager().Update(0.25, 0.25);
  EXPECT_NEAR(v, 0.75f, 1e-6);
  // Kill(true) still ends it, but without a completion.
  h.Kill(true);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(completed);
}

// One way of ending everything. finiteValue is what a one-second tween holds afterwards when
// stopped at 0.5 s; the test also reads 1 as a sign that tweens were taken to their ends.
struct AllCase {
  const char* name;
  void (*action)(TweenManager&);
  float finiteValue;
  bool endlessKeepsPlaying;
};

TEST_F(TweenLifetimeTest, EndingEverythingAtOnceRunsNoCallbacks) {
  const AllCase cases[] = {
      {"CompleteAll", [](TweenManager& m) { m.CompleteAll(); }, 1.0f, true},
      {"KillAll(true)", [](TweenManager& m) { m.KillAll(true); }, 1.0f, false},
      {"KillAll(false)", [](TweenManager& m) { m.KillAll(false); }, 0.5f, false},
  };
  for (const AllCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    log.clear();
    float finite = 0, endless = 0, nested = 0, waited = 0;
    Linear(finite, 1.0f, 1.0).OnComplete([&] { log.push_back("finite"); });
    TweenHandle spin = Linear(endless, 1.0f, 1.0).SetLoops(-1);
    TweenHandle seq = Sequence::Create()
                          .Append(Linear(nested, 1.0f, 2.0).OnComplete([&] { log.push_back("n"); }))
                          .AppendCallback([&] { log.push_back("seq callback"); })
                          .Handle()
                          .OnComplete([&] { log.push_back("seq complete"); });
    TweenHandle awaited = Linear(waited, 1.0f, 1.0);
    SceneObject& host = SceneObject::Create("host");
    bool resumed = false;
    // The handle and the flag are passed as parameters because the lambda is a temporary. A
    // coroutine keeps its parameters but not the captures, which would be gone by the time it
    // resumes.
    host.AddComponent<Host>().StartRoutine([](TweenHandle t, bool& r) -> Routine {
      co_await t.WaitForCompletion();
      r = true;
    }(awaited, resumed));
    Manager().Update(0.5, 0.5);
    c.action(Manager());
    EXPECT_EQ(finite, c.finiteValue);
    EXPECT_EQ(spin.IsActive(), c.endlessKeepsPlaying);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(resumed);  // a routine waiting on an ended tween goes on
    // The timeline's own callbacks are part of its end state; completion callbacks are not.
    if (c.finiteValue == 1.0f) {
      EXPECT_EQ(nested, 1.0f);
      EXPECT_EQ(log, Strings{"seq callback"});
    } else {
      EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(Manager().ActiveCount(), c.endlessKeepsPlaying ? 1 : 0);
  }
}

TEST_F(TweenLifetimeTest, CompletionCallbacksRunAfterUpdatesAndBeforeRemoval) {
  SceneObject& doomed = SceneObject::Create("doomed");
  // After the callback the doomed reference may no longer be used, so its removal is checked
  // through this weak token.
  WeakLifeToken doomedLife = doomed.Life();
  Watcher& watcher = SceneObject::Create("watcher").AddComponent<Watcher>();
  watcher.log = &log;
  float v = 0;
  // Two frames long. In the second frame Update still sees it playing, since tweens advance after
  // component updates.
  watcher.watched = Linear(v, 1.0f, 2.0 / 60.0).OnComplete([&] {
    log.push_back("complete");
    doomed.Destroy();
  });
  Frames(2);
  EXPECT_EQ(log, (Strings{"update: playing", "update: playing", "complete"}));
  EXPECT_FALSE(IsAlive(doomedLife));  // destroyed from the callback, removed the same frame
}

// The handle is copied into the coroutine, while the log is a reference and must outlive it. The
// first entry is written inside StartRoutine, before any frame runs.
Routine AwaitTween(TweenHandle tween, Strings& log) {
  log.push_back("waiting");
  co_await tween.WaitForCompletion();
  log.push_back("resumed on frame " + std::to_string(Engine::I().GetTime().FrameCount()));
}

TEST_F(TweenLifetimeTest, ARoutineResumesInTheFrameTheTweenCompletes) {
  Host& host = SceneObject::Create("host").AddComponent<Host>();
  float v = 0;
  TweenHandle h = Linear(v, 1.0f, 0.5).OnComplete([&] {
    log.push_back("complete on frame " + std::to_string(Frame()));
  });
  RoutineHandle r = host.StartRoutine(AwaitTween(h, log));
  // Half a second is 30 frames, so one frame short of it the routine must still be waiting.
  Frames(29);
  EXPECT_EQ(log, Strings{"waiting"});
  Frames(1);
  EXPECT_EQ(log, (Strings{"waiting", "complete on frame 30", "resumed on frame 30"}));
  EXPECT_TRUE(r.IsDone());
}

TEST_F(TweenLifetimeTest, ARoutineResumesWhenTheTweenIsKilledOrItsLinkGoes) {
  Host& host = SceneObject::Create("host").AddComponent<Host>();
  float v = 0;
  TweenHandle killed = Linear(v, 1.0f, 1.0);
  RoutineHandle r1 = host.StartRoutine(AwaitTween(killed, log));
  killed.Kill();
  EXPECT_TRUE(r1.IsDone());  // at once, inside Kill

  SceneObject& block = SceneObject::Create("block");
  TweenHandle linked = Tweens::Move(block.GetTransform(), {0, 1, 0}, 1.0).SetLink(block);
  RoutineHandle r2 = host.StartRoutine(AwaitTween(linked, log));
  Frames(1);
  // Called between frames 1 and 2. The object leaves during frame 2, which ends the linked tween
  // and wakes the routine in that same frame.
  block.Destroy();
  Frames(1);
  EXPECT_TRUE(r2.IsDone());
  EXPECT_EQ(log.back(), "resumed on frame 2");
}

TEST_F(TweenLifetimeTest, WaitingOnNoTweenOrAnEndedOneCostsNoFrame) {
  Host& host = SceneObject::Create("host").AddComponent<Host>();
  float v = 0;
  TweenHandle done = Linear(v, 1.0f, 0.1);
  done.Complete();
  // No frame runs between starting and checking: with an empty or ended handle the await does not
  // suspend, and the routine finishes inside StartRoutine.
  EXPECT_TRUE(host.StartRoutine(AwaitTween(TweenHandle(), log)).IsDone());
  EXPECT_TRUE(host.StartRoutine(AwaitTween(done, log)).IsDone());
}

TEST_F(TweenLifetimeTest, AWakeAfterTheWaitingRoutineWasStoppedDoesNothing) {
  SceneObject& hostObject = SceneObject::Create("host");
  Host& host = hostObject.AddComponent<Host>();
  float v = 0;
  TweenHandle h = Linear(v, 1.0f, 0.5);
  RoutineHandle r = host.StartRoutine(AwaitTween(h, log));
  Frames(5);
  // Stops the routine but not the tween, which is not linked to the host. When it completes at 30
  // frames it has a waiter that no longer exists, and the log must not grow.
  hostObject.Destroy();
  Frames(40);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(r.IsDone());
  EXPECT_EQ(log, Strings{"waiting"});
}

TEST_F(TweenLifetimeTest, WaitingRoutinesMayStartTheNextTweenFromInsideTheUpdate) {
  Host& host = SceneObject::Create("host").AddComponent<Host>();
  float v = 0;
  int steps = 0;
  RoutineHandle r = host.StartRoutine([](float& value, int& n) -> Routine {
    for (n = 0; n < 3; ++n) {
      TweenHandle next = Linear(value, value + 1.0f, 0.1);
      co_await next.WaitForCompletion();
    }
  }(v, steps));
  // Each 0.1 s tween takes 6 frames, so three take 18. The next one starts in the frame the last
  // one ends and first advances in the frame after; an idle frame or an early step would change
  // the count.
  EXPECT_EQ(FramesUntil([&] { return r.IsDone(); }), 18);
  EXPECT_EQ(v, 3.0f);
}

}  // namespace
}  // namespace tw
