/*
 * Counts heap allocations while a mix of endless tweens plays, and expects none. The address
 * sanitizer's hooks call OnMalloc, which adds to a counter only while the counting flag is up.
 * Creation and warm-up run with the flag down, so only steady playing is measured. Builds without
 * the sanitizer skip the test.
 */
#include <atomic>
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace tw {
namespace {

// Atomic because the hook runs on whichever thread allocates.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

[[maybe_unused]] void OnMalloc(const volatile void*, size_t) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}
[[maybe_unused]] void OnFree(const volatile void*) {}

bool InstallCounter() {
#if defined(__SANITIZE_ADDRESS__)
  // The static makes the installation happen once per process, however often this is called.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  return installed;
#else
  return false;
#endif
}

class TweenAllocationTest : public test::EngineTest {};

TEST_F(TweenAllocationTest, PlayingTweensAllocatesNothing) {
  if (!InstallCounter()) GTEST_SKIP() << "allocation counting needs the address sanitizer";
  SceneObject& block = SceneObject::Create("block");
  Transform& t = block.GetTransform();
  float f = 0, g = 0, h = 0;
  int loopsSeen = 0, nestedSeen = 0;
  Tweens::To([&] { return f; }, [&](float v) { f = v; }, 1.0f, 0.3)
      .SetLoops(-1, LoopType::Yoyo)
      .SetLink(block);
  Tweens::Move(t, {0, 3, 0}, 0.7).SetLoops(-1).SetUnscaled();
  Tweens::LocalRotate(t, {0, 90, 0}, 0.5, RotateMode::FastBeyond360)
      .SetRelative()
      .SetLoops(-1, LoopType::Incremental);
  Sequence::Create()
      .Append(Tweens::To([&] { return g; }, [&](float v) { g = v; }, 1.0f, 0.2).OnComplete([&] {
        ++nestedSeen;
      }))
      .Join(Tweens::Scale(t, 2.0f, 0.1))
      .AppendInterval(0.1)
      .AppendCallback([&] { ++loopsSeen; })
      .Insert(0.05, Tweens::To([&] { return h; }, [&](float v) { h = v; }, 1.0f, 0.1))
      .Handle()
      .SetLoops(-1)
      .SetLink(block);
  TweenManager& manager = engine().GetTweens();
  // Two seconds of warm-up take every tween through at least two loops, so storage set up on the
  // early passes is not counted.
  for (int i = 0; i < 120; ++i) manager.Update(1.0 / 60.0, 1.0 / 60.0);

  allocations = 0;
  counting = true;
  for (int i = 0; i < 600; ++i) {
    manager.Update(1.0 / 60.0, 1.0 / 60.0);
    // Counted along with the update. The linked block stays alive, so nothing is ended here.
    manager.KillDeadLinks();
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // The timeline lasts 0.3 s, so twelve seconds hold about 40 loops. The bound only proves that
  // the callbacks really ran.
  EXPECT_GT(loopsSeen, 20);
  EXPECT_GT(nestedSeen, 20);
  // Three loose tweens and the sequence; tweens inside a sequence are not counted separately.
  EXPECT_EQ(manager.ActiveCount(), 4);
}

}  // namespace
}  // namespace tw
