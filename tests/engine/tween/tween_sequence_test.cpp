/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and plays them as a
 * single tween. Typically a test builds a sequence from linear tweens over local floats, steps the
 * manager by hand, then compares the floats and the callback log with positions worked out from
 * the timeline. Linear easing makes a float that runs from 0 to 1 equal to the share of its time
 * that has passed. The tweens hold the floats by reference, so the floats have to outlive the
 * updates that play them.
 */
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using Strings = std::vector<std::string>;

class TweenSequenceTest : public test::EngineTest {
 protected:
  // The start value is not passed in but read through the getter, so it is whatever the float
  // holds when the tween reads it.
  TweenHandle Linear(float& value, float end, double duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // The text is copied into the callback, so a temporary may be passed, while the log is reached
  // through the fixture.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // Feeds the manager directly, with the same step for both arguments, so a test can use steps
  // that are not whole frames.
  void Update(double dt) { engine().GetTweens().Update(dt, dt); }
  Strings log;
};

TEST_F(TweenSequenceTest, AppendedTweensPlayOneAfterTheOtherHandingOnUnusedTime) {
  float a = 0, b = 0;
  Sequence s = Sequence::Create().Append(Linear(a, 1.0f, 0.1)).Append(Linear(b, 1.0f, 0.1));
  EXPECT_DOUBLE_EQ(s.Handle().Duration(), 0.2);
  // The first tween uses 0.1 of the 0.15, which leaves 0.05 of the second one's 0.1, so b is
  // halfway.
  Update(0.15);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-5);  // the 0.05 left over from the first went to the second
  Update(0.05);
  EXPECT_EQ(b, 1.0f);
  EXPECT_TRUE(s.Handle().IsComplete());
}

// Join takes the start time of the item added just before it: b starts with a at 0, and d starts
// with c at 0.5. Both c and d therefore run from 0.5 to 1.5.
TEST_F(TweenSequenceTest, JoinAndInsertPlayInParallel) {
  float a = 0, b = 0, c = 0, d = 0;
  Sequence::Create()
      .Append(Linear(a, 1.0f, 1.0))
      .Join(Linear(b, 1.0f, 0.5))
      .Insert(0.5, Linear(c, 1.0f, 1.0))
      .Join(Linear(d, 1.0f, 1.0));  // joins the insert, at 0.5
  // At 0.5 b has ended, while c and d have been reached but have had no time to move.
  Update(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-5);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 0.0f);
  EXPECT_EQ(d, 0.0f);
  Update(0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(c, 0.5f, 1e-5);
  EXPECT_NEAR(d, 0.5f, 1e-5);
}

// On the timeline "start" is at 0, "after interval" at 0.5, the tween runs from 0.5 to 1.0 and
// "end" is at 1.0. The updates stop at 0.25, 0.5, 0.7, 0.8 and 1.05, so each callback is crossed
// by a known update.
TEST_F(TweenSequenceTest, IntervalsAndCallbacksFallWhereTheyWereAdded) {
  float a = 0;
  TweenHandle seq = Sequence::Create()
                        .AppendCallback(Note("start"))
                        .AppendInterval(0.5)
                        .AppendCallback(Note("after interval"))
                        .Append(Linear(a, 1.0f, 0.5))
                        .InsertCallback(0.75, Note("at 0.75"))
                        .AppendCallback(Note("end"))
                        .Handle()
                        .OnComplete(Note("complete"));
  // Callbacks take no time, and the one inserted at 0.75 falls inside the tween, so the length is
  // 0.5 + 0.5.
  EXPECT_DOUBLE_EQ(seq.Duration(), 1.0);
  Update(0.25);
  EXPECT_EQ(log, Strings{"start"});
  EXPECT_EQ(a, 0.0f);
  Update(0.25);
  EXPECT_EQ(log, (Strings{"start", "after interval"}));
  Update(0.2);
  EXPECT_EQ(log.size(), 2u);
  Update(0.1);
  EXPECT_EQ(log.back(), "at 0.75");
  Update(0.25);
  // The callback at the very end of the timeline runs before the sequence's own completion
  // callback.
  EXPECT_EQ(log, (Strings{"start", "after interval", "at 0.75", "end", "complete"}));
  EXPECT_EQ(a, 1.0f);
}

TEST_F(TweenSequenceTest, ATweenInASequenceIsNoLongerPlayedOnItsOwn) {
  float a = 0;
  TweenHandle inner = Linear(a, 1.0f, 0.5);
  Sequence s = Sequence::Create().AppendInterval(1.0).Append(inner);
  // Only the sequence counts as active in the manager. If the inner tween were still listed too,
  // it would move during the interval and a would not be 0 at 0.9.
  EXPECT_EQ(engine().GetTweens().ActiveCount(), 1);
  Update(0.9);
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(inner.IsActive());
  Update(0.6);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(inner.IsComplete());
  EXPECT_EQ(engine().GetTweens().ActiveCount(), 0);
}

// The first tween takes up 0.25 of delay plus two loops of 0.25, so b starts at 0.75.
TEST_F(TweenSequenceTest, NestedTweensKeepTheirDelayLoopsAndCompletionCallbacks) {
  float a = 0, b = 0;
  Sequence::Create()
      .Append(Linear(a, 1.0f, 0.25)
                  .SetDelay(0.25)
                  .SetLoops(2, LoopType::Yoyo)
                  .OnComplete(Note("a done")))
      .Append(Linear(b, 1.0f, 0.5));
  // The forward loop ends at 0.5 with a at 1, but the way back is still to come, so the completion
  // callback has to wait.
  Update(0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(log.empty());
  Update(0.25);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(log, Strings{"a done"});
  EXPECT_EQ(b, 0.0f);
  // At 1.0 b has had 0.25 of its 0.5.
  Update(0.25);
  EXPECT_NEAR(b, 0.5f, 1e-5);
}

// The first tween takes x from 0 to 1, the callback makes it 11 and the second tween adds 1, which
// gives 12. One update covers the whole timeline, so the items have to run strictly in order and
// the second start must not be read early.
TEST_F(TweenSequenceTest, RelativeTweensInASequenceStartFromWhereTheTargetIsWhenReached) {
  float x = 0;
  Sequence::Create()
      .Append(Linear(x, 1.0f, 0.5).SetRelative())
      .AppendCallback([&] { x += 10; })
      .Append(Linear(x, 1.0f, 0.5).SetRelative());
  Update(1.0);
  EXPECT_EQ(x, 12.0f);
}

TEST_F(TweenSequenceTest, RestartingLoopsRewindEveryTweenToItsStart) {
  // A ripple: the parent grows at once, the child 0.2 s later; every loop starts from 0.
  float parent = 0, child = 0;
  int completions = 0;
  // The child ends at 0.2 + 0.6 = 0.8, later than the parent at 0.6. The interval is appended
  // after the later of the two, so the length is 0.8 + 1.6 = 2.4.
  Sequence s = Sequence::Create()
                   .Append(Linear(parent, 1.0f, 0.6))
                   .Insert(0.2, Linear(child, 1.0f, 0.6))
                   .AppendInterval(1.6);
  s.Handle().SetLoops(-1).OnComplete([&] { ++completions; });
  EXPECT_DOUBLE_EQ(s.Handle().Duration(), 2.4);
  Update(2.0);
  EXPECT_EQ(parent, 1.0f);
  EXPECT_EQ(child, 1.0f);
  // The total is now 2.5. The parent has had 0.1 of its 0.6 again, and the child is back at 0
  // because its start at 0.2 lies ahead.
  Update(0.5);  // 0.1 into the second loop
  EXPECT_NEAR(parent, 1.0f / 6.0f, 1e-4);
  EXPECT_EQ(child, 0.0f);
  Update(0.2);
  EXPECT_NEAR(child, 1.0f / 6.0f, 1e-4);
  // Another 25 seconds pass through many loops; the end of a loop does not count as completion.
  for (int i = 0; i < 100; ++i) Update(0.25);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(s.Handle().IsActive());
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  float a = 0, b = 0;
  Sequence s = Sequence::Create().Append(Linear(a, 1.0f, 0.5)).Append(Linear(b, 1.0f, 0.5));
  s.Handle().SetLoops(2, LoopType::Yoyo);
  // One pass lasts 1.0, so 1.25 is timeline position 0.75 on the way back: b is at half and a has
  // not been reached yet. The next update brings the position to 0.25, where b is back at its
  // start.
  Update(1.25);  // a quarter of the way back
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-5);
  Update(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-5);
  EXPECT_EQ(b, 0.0f);
  Update(0.25);
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(s.Handle().IsComplete());
}

// The inner sequence is 1.0 long and fills the outer timeline up to 1.0, where b begins.
TEST_F(TweenSequenceTest, SequencesNestInsideSequences) {
  float a = 0, b = 0;
  Sequence inner = Sequence::Create().AppendInterval(0.5).Append(Linear(a, 1.0f, 0.5));
  Sequence::Create().Append(inner.Handle()).Append(Linear(b, 1.0f, 1.0));
  Update(0.75);
  EXPECT_NEAR(a, 0.5f, 1e-5);
  // At 1.5 the inner timeline has been over for 0.5, yet its handle stays active until the outer
  // sequence ends at 2.0.
  Update(0.75);
  EXPECT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-5);
  EXPECT_TRUE(inner.Handle().IsActive());  // ends with the outer one
  Update(0.5);
  EXPECT_TRUE(inner.Handle().IsComplete());
}

TEST_F(TweenSequenceTest, TheRiseInOfABlock) {
  // Lowered at once, then after a delay shown and moved back up with out-back.
  SceneObject& block = SceneObject::Create("block");
  block.GetTransform().SetPosition({2, 0, 3});
  block.GetTransform().SetPosition(block.GetTransform().Position() - glm::vec3(0, 6, 0));
  bool visible = false;
  int frames = 0;
  TweenHandle rise = Sequence::Create()
                         .AppendInterval(0.3)
                         .AppendCallback([&] { visible = true; })
                         .Append(Tweens::Move(block.GetTransform(), {0, 6, 0}, 0.6)
                                     .SetRelative()
                                     .SetEase(Ease::OutBack))
                         .Handle()
                         .SetLink(block);
  // Frames last 1/60 s, so the 0.3 interval takes 18 of them and the 0.6 move another 36.
  while (!visible) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 18);
  // The callback falls exactly on frame 18, so no time is left over for the move and the block is
  // still at its lowered height.
  EXPECT_FLOAT_EQ(block.GetTransform().Position().y, -6.0f);
  EXPECT_EQ(FramesUntil([&] { return !rise.IsActive(); }), 36);
  EXPECT_TRUE(rise.IsComplete());
  // The relative end is -6 + 6 = 0, so the block is back at the position it was given first.
  EXPECT_EQ(block.GetTransform().Position(), glm::vec3(2, 0, 3));
}

TEST_F(TweenSequenceTest, KillingFromACallbackStopsTheRestOfTheTimeline) {
  float a = 0;
  // Declared before the sequence is built so that the callback can capture it by reference; it
  // holds the real handle by the time the first update runs.
  TweenHandle seq;
  seq = Sequence::Create()
            .AppendCallback([&] { seq.Kill(); })
            .AppendCallback(Note("never"))
            .Append(Linear(a, 1.0f, 0.1))
            .Handle()
            .OnComplete(Note("never complete"));
  // This step is long enough for the whole timeline, so whatever does not run was stopped by the
  // kill.
  Update(1.0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a, 0.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, CompletingFromItsOwnCallbackPlaysTheRestOnce) {
  float a = 0;
  TweenHandle seq;
  // Complete is called while the sequence is still inside its own update. The nested call plays
  // the remaining items, and the interrupted update must not play them again when it resumes.
  seq = Sequence::Create()
            .AppendCallback([&] { seq.Complete(); })
            .InsertCallback(0.05, Note("middle"))
            .Append(Linear(a, 1.0f, 0.1))
            .AppendCallback(Note("end"))
            .Handle()
            .OnComplete(Note("complete"));
  // The step of 0.01 does not reach the callback at 0.05, so "middle" can come only from Complete.
  Update(0.01);
  EXPECT_EQ(log, (Strings{"middle", "end", "complete"}));
  EXPECT_EQ(a, 1.0f);
  Update(1.0);
  EXPECT_EQ(log.size(), 3u);
}

// No update has run when Complete is called. The jump still passes through the timeline in order,
// so the nested tween's own completion callback runs before that of the sequence.
TEST_F(TweenSequenceTest, CompleteJumpsToTheEndThroughEveryCallback) {
  float a = 0;
  TweenHandle seq = Sequence::Create()
                        .AppendInterval(1.0)
                        .AppendCallback(Note("shown"))
                        .Append(Linear(a, 1.0f, 1.0).OnComplete(Note("a done")))
                        .Handle()
                        .OnComplete(Note("complete"));
  seq.Complete();
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log, (Strings{"shown", "a done", "complete"}));
  EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenSequenceTest, APlayingSequenceOrTweenCannotBeAddedTo) {
  LogCapture capture;
  float a = 0, b = 0, c = 0;
  Sequence s = Sequence::Create().Append(Linear(a, 1.0f, 1.0));
  TweenHandle playing = Linear(b, 1.0f, 1.0);
  Update(0.1);
  // The sequence has started, so this append is refused with a warning and its length stays 1.0.
  s.Append(Linear(c, 5.0f, 1.0));
  EXPECT_DOUBLE_EQ(s.Handle().Duration(), 1.0);
  // Both appends are refused: the first tween is already playing and the second handle is empty.
  // With the refusal above that makes the three warnings counted below.
  Sequence::Create().Append(playing).Append(TweenHandle());
  Update(0.1);
  EXPECT_NEAR(b, 0.2f, 1e-5);  // still playing on its own
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

TEST_F(TweenSequenceTest, NestedTweensAreControlledThroughTheirSequence) {
  LogCapture capture;
  float a = 0;
  TweenHandle inner = Linear(a, 1.0f, 1.0);
  Sequence s = Sequence::Create().Append(inner);
  // Kill and Complete on a nested handle change nothing and give one warning each; ending the
  // tween by itself would leave a hole in the timeline.
  inner.Kill();
  inner.Complete();
  EXPECT_TRUE(inner.IsActive());
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  // Killing the sequence ends the inner tween as well, but not as completed.
  s.Handle().Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FALSE(inner.IsComplete());
}

// An endless item would give the sequence no finite length, so it is cut to one loop of 0.5 with a
// warning.
TEST_F(TweenSequenceTest, EndlessTweensInsideASequencePlayOnce) {
  LogCapture capture;
  float a = 0;
  Sequence s = Sequence::Create().Append(Linear(a, 1.0f, 0.5).SetLoops(-1));
  EXPECT_DOUBLE_EQ(s.Handle().Duration(), 0.5);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  Update(0.5);
  EXPECT_TRUE(s.Handle().IsComplete());
}

}  // namespace
}  // namespace tw
