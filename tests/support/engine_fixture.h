#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace tw::test {

// A fresh engine per test, stepped at a fixed 1/60 s (or `step`, where a test plays at a
// slower device's frame rate).
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double STEP = 1.0 / 60.0;
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  Engine& engine() { return Engine::I(); }
  void Frames(int n) { Engine::I().RunFrames(n, step); }
  // Frames until `done` holds; returns how many ran, or -1 after `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Engine::I().Frame(step);
    }
    return done() ? limit : -1;
  }

  double step = STEP;
};

}  // namespace tw::test
