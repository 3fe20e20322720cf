/*
 * Checks when tweens start, move and complete, and what their callbacks may do to the manager
 * while it is updating. Tests that need exact steps call the manager's Update directly; those that
 * depend on delays, the time scale or frame numbers run whole engine frames of 1/60 s. The values
 * are locals or vector elements held by reference, so they must stay in place while their tweens
 * play.
 */
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class TweenTimingTest : public test::EngineTest {
 protected:
  TweenHandle FloatTween(float& value, float end, double duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // Has the same name as the tween factory. Tweens::To above still finds the factory, because the
  // lookup of a name before :: ignores functions.
  TweenManager& Tweens() { return engine().GetTweens(); }
};

struct DurationCase {
  double duration;
  double step;
  int updates;  // the update on which the tween completes
};

TEST_F(TweenTimingTest, CompletesOnTheUpdateWhereAccumulatedTimeReachesTheDuration) {
  // Sums of these steps fall a hair short of the duration; they still complete on time.
  const DurationCase cases[] = {{0.6, 1.0 / 60.0, 36}, {0.1, 0.01, 10}, {1.0, 0.1, 10}};
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(c.duration);
    Engine::Reset();
    float v = 0;
    int completedOn = -1;
    // Declared outside the loop because the completion callback reads it by reference to record
    // the update it ran on.
    int update = 0;
    FloatTween(v, 1.0f, c.duration).OnComplete([&] { completedOn = update; });
    // Runs three updates too many, so a second completion would overwrite completedOn and fail the
    // check.
    for (update = 1; update <= c.updates + 3; ++update) {
      Tweens().Update(c.step, c.step);
      if (update == c.updates - 1) {
        EXPECT_LT(v, 1.0f);
      }
    }
    EXPECT_EQ(completedOn, c.updates);
    EXPECT_EQ(v, 1.0f);  // the end value exactly, not a near miss
  }
}

TEST_F(TweenTimingTest, WaitsForItsDelayBeforeMoving) {
  float v = 0;
  int completedOnFrame = -1;
  FloatTween(v, 1.0f, 0.5).SetDelay(0.25).OnComplete([&] {
    completedOnFrame = static_cast<int>(engine().GetTime().FrameCount());
  });
  // 15 frames are 0.25 s. The next 15 bring the tween to half of its 0.5 s, and it ends after 0.75
  // s, which is frame 45.
  Frames(15);  // exactly the delay
  EXPECT_EQ(v, 0.0f);
  Frames(15);
  EXPECT_NEAR(v, 0.5f, 1e-5);
  Frames(20);
  EXPECT_EQ(completedOnFrame, 45);
}

TEST_F(TweenTimingTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
  // A frame now gives scaled tweens 1/600 s, so 0.1 s takes 60 frames; the unscaled tween still
  // needs 6.
  engine().GetTime().SetTimeScale(0.1);
  float scaled = 0, unscaled = 0;
  int scaledDone = -1, unscaledDone = -1;
  FloatTween(scaled, 1.0f, 0.1).OnComplete([&] {
    scaledDone = static_cast<int>(engine().GetTime().FrameCount());
  });
  FloatTween(unscaled, 1.0f, 0.1).SetUnscaled().OnComplete([&] {
    unscaledDone = static_cast<int>(engine().GetTime().FrameCount());
  });
  Frames(70);
  EXPECT_EQ(unscaledDone, 6);
  EXPECT_EQ(scaledDone, 60);
}

TEST_F(TweenTimingTest, DoesNotMoveBeforeTheFirstUpdateAfterItIsMade) {
  float v = 0;
  FloatTween(v, 1.0f, 0.1);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(Tweens().ActiveCount(), 1);
  Tweens().Update(0.05, 0.05);
  EXPECT_NEAR(v, 0.5f, 1e-6);
}

TEST_F(TweenTimingTest, TweenMadeInACompletionCallbackStartsOnTheNextUpdate) {
  float a = 0, b = 0;
  // The new tween takes no share of the update that is running. After the next one it has had 0.1
  // of 0.3, a third.
  FloatTween(a, 1.0f, 0.1).OnComplete([&] { FloatTween(b, 1.0f, 0.3); });
  Tweens().Update(0.1, 0.1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  Tweens().Update(0.1, 0.1);
  EXPECT_NEAR(b, 1.0f / 3.0f, 1e-6);
}

TEST_F(TweenTimingTest, CallbacksMayKillOtherTweensAndMakeManyNewOnes) {
  float a = 0, b = 0;
  bool bCompleted = false;
  // Sized once and not changed afterwards, since the tweens keep references to its elements and a
  // reallocation would leave them dangling.
  std::vector<float> made(300, 0.0f);
  // Declared first so that the callback can capture it; it is assigned before any update runs.
  TweenHandle second;
  FloatTween(a, 1.0f, 0.1).OnComplete([&] {
    second.Kill();
    // Enough new tweens to make the manager's list grow while it is being walked.
    for (float& m : made) FloatTween(m, 1.0f, 0.1);
  });
  second = FloatTween(b, 1.0f, 0.1).OnComplete([&] { bCompleted = true; });
  // The tween on a was made first and is stepped first, so its callback kills the second one in
  // the same update. Only the 300 new tweens are left.
  Tweens().Update(0.1, 0.1);
  EXPECT_FALSE(bCompleted);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(b, 0.0f);  // killed before it took its step
  EXPECT_EQ(Tweens().ActiveCount(), 300);
  Tweens().Update(0.1, 0.1);
  EXPECT_EQ(made.back(), 1.0f);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTimingTest, KillAllFromACallbackStopsTheRestOfTheUpdate) {
  float a = 0, b = 0;
  bool bCompleted = false;
  FloatTween(a, 1.0f, 0.1).OnComplete([&] { Tweens().KillAll(false); });
  FloatTween(b, 1.0f, 0.1).OnComplete([&] { bCompleted = true; });
  // Both tweens are due in this update, but the first one clears the list, so b's completion
  // callback must not run.
  Tweens().Update(0.1, 0.1);
  EXPECT_FALSE(bCompleted);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTimingTest, RelativeEndIsTakenFromTheValueWhenTheDelayIsOver) {
  float v = 0;
  FloatTween(v, 1.0f, 0.5).SetRelative().SetDelay(0.5);
  // 10 frames are a third of the 0.5 s delay. The start is read as 5 once the delay is over, which
  // gives 5 + 1 = 6; a start read at creation would give 1.
  Frames(10);
  v = 5;  // changed while the tween still waits
  Frames(60);
  EXPECT_EQ(v, 6.0f);
}

TEST_F(TweenTimingTest, ZeroDurationReachesTheEndOnTheFirstUpdate) {
  float v = 0;
  int completions = 0;
  FloatTween(v, 2.0f, 0.0).OnComplete([&] { ++completions; });
  Frames(1);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(completions, 1);
  // More frames show that a tween without length completes once and is not run again.
  Frames(3);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace tw
