/*
 * Checks the easing curves as plain functions, then how tweens apply them over time and across
 * loops. The loop tests drive the tween manager by hand with chosen time steps instead of running
 * frames, so each expected value follows from the elapsed time. They cover the default ease, the
 * three loop types, endless loops and steps longer than a loop.
 */
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// Expected curve values at a quarter and at half of the way.
struct EaseCase {
  Ease ease;
  double quarter;
  double half;
};

TEST(TweenEase, CurvesStartAtZeroEndAtOneAndPassTheirKnownPoints) {
  // An out curve is its in curve turned around: OutQuad at 0.25 is 1 - 0.75^2 = 0.4375.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25, 0.5},
      {Ease::InQuad, 0.0625, 0.25},
      {Ease::OutQuad, 0.4375, 0.75},
      {Ease::InCubic, 0.015625, 0.125},
      {Ease::OutCubic, 0.578125, 0.875},
      {Ease::InQuart, 0.00390625, 0.0625},
      {Ease::OutQuart, 0.68359375, 0.9375},
      {Ease::InOutQuart, 0.03125, 0.5},
      // 1 + (s + 1)(t - 1)^3 + s (t - 1)^2 with s = 1.70158
      {Ease::OutBack, 0.8174097, 1.0876975},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(EaseValue(c.ease, 1.0), 1.0, 1e-12);
    EXPECT_NEAR(EaseValue(c.ease, 0.25), c.quarter, 1e-6);
    EXPECT_NEAR(EaseValue(c.ease, 0.5), c.half, 1e-6);
  }
  // In-out-quart mirrors itself about the middle.
  EXPECT_NEAR(EaseValue(Ease::InOutQuart, 0.75), 1.0 - 0.03125, 1e-12);
}

TEST(TweenEase, OutBackOvershootIsSettable) {
  // Without overshoot out-back is out-cubic; more overshoot goes further past the end.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5, 0.0), EaseValue(Ease::OutCubic, 0.5), 1e-12);
  // At 0.8 the curve is already past 1: about 1.046 with the default overshoot and 1.088 with 3.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8, 3.0), EaseValue(Ease::OutBack, 0.8));
}

class TweenLoopTest : public test::EngineTest {
 protected:
  // Both lambdas hold a reference to value, so it has to outlive the tween.
  TweenHandle FloatTween(float& value, float end, double duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }
  void Update(double dt) { engine().GetTweens().Update(dt, dt); }
};

TEST_F(TweenLoopTest, TweensUseOutQuadUnlessToldOtherwise) {
  float plain = 0, eased = 0;
  FloatTween(plain, 1.0f, 1.0);
  // With zero overshoot the halfway value is 1 - 0.5^3 = 0.875, against 0.75 for the default ease.
  // This shows that the overshoot reaches the curve.
  FloatTween(eased, 1.0f, 1.0).SetEase(Ease::OutBack, 0.0f);
  Update(0.5);
  EXPECT_NEAR(plain, 0.75f, 1e-6);
  EXPECT_NEAR(eased, 0.875f, 1e-6);
}

struct LoopCase {
  LoopType type;
  int loops;
  float values[4];  // at 0.2 of the first, second and third loop, then at the end
};

TEST_F(TweenLoopTest, LoopTypesRepeatReverseOrAddUp) {
  const LoopCase cases[] = {
      {LoopType::Restart, 3, {0.2f, 0.2f, 0.2f, 1.0f}},
      {LoopType::Yoyo, 3, {0.2f, 0.8f, 0.2f, 1.0f}},
      {LoopType::Incremental, 3, {0.2f, 1.2f, 2.2f, 3.0f}},
      // An even number of back-and-forth plays ends where it started.
      {LoopType::Yoyo, 4, {0.2f, 0.8f, 0.2f, 0.0f}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops));
    // Gives each case a fresh engine, with no tweens left from the one before.
    Engine::Reset();
    float v = 0;
    int completions = 0;
    TweenHandle h =
        FloatTween(v, 1.0f, 1.0).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
          ++completions;
        });
    Update(0.2);
    EXPECT_NEAR(v, c.values[0], 1e-5);
    Update(1.0);
    EXPECT_NEAR(v, c.values[1], 1e-5);
    Update(1.0);
    EXPECT_NEAR(v, c.values[2], 1e-5);
    EXPECT_EQ(completions, 0);
    // 2.2 s have passed by now, so this lands on the total: 0.8 more for three loops, 1.8 for
    // four.
    Update(c.loops - 2.2);
    // Compared exactly: the last step must write the end value itself, not a sum with rounding in
    // it.
    EXPECT_EQ(v, c.values[3]);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // Duration means one loop, not the total, and can still be read after the tween has ended.
    EXPECT_EQ(h.Duration(), 1.0);
  }
}

TEST_F(TweenLoopTest, EndlessLoopsNeverComplete) {
  float v = 0;
  bool completed = false;
  TweenHandle h = FloatTween(v, 1.0f, 0.5)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental)
                      .OnComplete([&] { completed = true; });
  for (int i = 0; i < 1000; ++i) Update(0.1);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(completed);
  // 100 s at 0.5 s a loop is 200 loops, each adding 1.
  EXPECT_NEAR(v, 200.0f, 1e-2);
}

TEST_F(TweenLoopTest, ALongStepCrossesSeveralLoopsAtOnce) {
  float v = 0;
  FloatTween(v, 1.0f, 0.1).SetEase(Ease::Linear).SetLoops(10, LoopType::Incremental);
  // Five whole loops and half of the sixth pass in one step: 5 + 0.5.
  Update(0.55);
  EXPECT_NEAR(v, 5.5f, 1e-4);
}

}  // namespace
}  // namespace tw
