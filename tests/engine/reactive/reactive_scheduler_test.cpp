/*
 * Steps the engine frame by frame and records on which frame the scheduler's callbacks run. The
 * expected numbers rest on 60 frames to a second of game time, so 0.5 seconds is 30 frames. A
 * Subscription owns its callback: disposing it or letting it go out of scope cancels the callback,
 * which is why tests hold it in a variable, or hand it to an object with AddTo, while frames run.
 */
#include <cstdint>
#include <vector>

#include "engine/reactive/reactive_scheduler.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class ReactiveTest : public test::EngineTest {
 protected:
  ReactiveScheduler& reactive() { return engine().GetReactive(); }
  int64_t Frame() { return engine().GetTime().FrameCount(); }
};

TEST_F(ReactiveTest, TimerFiresOnceOnTheGameClock) {
  std::vector<int64_t> fired;
  Subscription s = reactive().Timer(0.5, [&] { fired.push_back(Frame()); });
  // After 29 frames about 0.483 seconds have passed, just short of 0.5; the next frame reaches it.
  Frames(29);
  EXPECT_TRUE(fired.empty());
  Frames(1);
  EXPECT_EQ(fired, (std::vector<int64_t>{30}));
  Frames(60);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(reactive().PendingCount(), 0);
}

TEST_F(ReactiveTest, ScaledTimerFollowsTheTimeScaleUnscaledDoesNot) {
  int64_t scaledFrame = -1;
  int64_t unscaledFrame = -1;
  // At half speed 60 frames add up to only 0.5 seconds of scaled time, so the scaled timer needs
  // twice the frames of the unscaled one.
  engine().GetTime().SetTimeScale(0.5);
  Subscription a = reactive().Timer(0.5, [&] { scaledFrame = Frame(); });
  Subscription b = reactive().Timer(
      0.5, [&] { unscaledFrame = Frame(); }, true);
  Frames(60);
  EXPECT_EQ(unscaledFrame, 30);
  EXPECT_EQ(scaledFrame, 60);

  // Stopped time holds scaled timers back.
  engine().GetTime().SetTimeScale(0);
  bool paused = false;
  bool realtime = false;
  Subscription c = reactive().Timer(0.1, [&] { paused = true; });
  Subscription d = reactive().Timer(
      0.1, [&] { realtime = true; }, true);
  Frames(30);
  EXPECT_FALSE(paused);
  EXPECT_TRUE(realtime);
}

TEST_F(ReactiveTest, DisposedTimerNeverFires) {
  bool fired = false;
  Subscription s = reactive().Timer(0.1, [&] { fired = true; });
  s.Dispose();
  {
    // Leaving the scope destroys the subscription, which must cancel the timer just as Dispose
    // does.
    Subscription dropped = reactive().Timer(0.1, [&] { fired = true; });
  }
  Frames(30);
  EXPECT_FALSE(fired);
  EXPECT_EQ(reactive().PendingCount(), 0);
}

TEST_F(ReactiveTest, DelayFrameOneFiresOnTheNextFrameExactly) {
  // Asked from different points of a frame, one frame later in every case.
  struct Asker : public Component {
    std::vector<std::pair<int64_t, int64_t>>* out = nullptr;
    std::vector<Subscription> subs;
    void Ask() {
      const int64_t asked = Engine::I().GetTime().FrameCount();
      // The frame of asking is captured by value, because the callback runs after Ask has
      // returned.
      subs.push_back(Engine::I().GetReactive().DelayFrame(
          1, [this, asked] { out->emplace_back(asked, Engine::I().GetTime().FrameCount()); }));
    }
    void Update() override {
      if (Engine::I().GetTime().FrameCount() == 3) Ask();
    }
  };
  std::vector<std::pair<int64_t, int64_t>> got;
  Asker& asker = SceneObject::Create("asker").AddComponent<Asker>();
  asker.out = &got;
  asker.Ask();  // before any frame
  Frames(1);
  // From inside a frame delay of the reactive step itself.
  Subscription chained = reactive().DelayFrame(1, [&] { asker.Ask(); });
  Frames(5);
  // The first request is made at frame 0. The chained delay, asked at frame 1, runs at 2 and asks
  // there, and Update asks at 3; each is answered exactly one frame later.
  EXPECT_EQ(got, (std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {2, 3}, {3, 4}}));
}

TEST_F(ReactiveTest, DelayFrameCountsFrames) {
  int64_t fired = -1;
  Subscription s = reactive().DelayFrame(3, [&] { fired = Frame(); });
  Frames(5);
  EXPECT_EQ(fired, 3);
}

TEST_F(ReactiveTest, EveryUpdateRunsEachFrameFromTheNextUntilDisposed) {
  std::vector<int64_t> frames;
  // Two frames pass first, so the first call is due on frame 3 and not on the frame of
  // subscribing.
  Frames(2);
  Subscription s = reactive().EveryUpdate([&] { frames.push_back(Frame()); });
  EXPECT_TRUE(frames.empty());
  Frames(3);
  s.Dispose();
  Frames(2);
  EXPECT_EQ(frames, (std::vector<int64_t>{3, 4, 5}));
}

TEST_F(ReactiveTest, IntervalRepeatsOnItsPeriod) {
  std::vector<int64_t> frames;
  Subscription s = reactive().Interval(0.25, [&] { frames.push_back(Frame()); });
  Frames(60);
  EXPECT_EQ(frames, (std::vector<int64_t>{15, 30, 45, 60}));
}

TEST_F(ReactiveTest, CallbacksRunInTheOrderTheyWereMadeAndMayCancelOthers) {
  std::vector<int> order;
  // Declared before the first callback, which refers to it, and filled in afterwards. Both are due
  // in the same frame, so a callback cancelled during that pass must still be skipped.
  Subscription second;
  Subscription first = reactive().DelayFrame(1, [&] {
    order.push_back(1);
    second.Dispose();
  });
  second = reactive().DelayFrame(1, [&] { order.push_back(2); });
  Subscription third = reactive().DelayFrame(1, [&] { order.push_back(3); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(ReactiveTest, TimerBoundToAnObjectEndsWithIt) {
  SceneObject& o = SceneObject::Create("o");
  int ticks = 0;
  reactive().EveryUpdate([&] { ++ticks; }).AddTo(o);
  Frames(2);
  o.Destroy();
  // Destruction takes effect only after this frame, so the ticks come to 2 + 1 = 3.
  Frames(1);  // still ticks in the frame it is destroyed
  Frames(3);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace tw
