// Cost of one engine frame with many live objects (components, routines, subscriptions,
// timers and endless tweens), and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"

#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/reactive/subject.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace tw {
namespace {

Subject<int>& Ticks() {
  static Subject<int> ticks;
  return ticks;
}

// Turns a little every frame, publishes on a shared stream, and runs a routine that waits
// a frame or a short time.
class Spinner : public Component {
 public:
  int received = 0;

 protected:
  void Start() override {
    Ticks().Subscribe([this](const int& v) { received += v; }).AddTo(*this);
    StartRoutine(Loop());
  }
  void Update() override {
    angle += 0.01f;
    GetTransform().SetLocalEulerAngles({0, angle, 0});
    if (publisher) Ticks().OnNext(1);
  }

 private:
  Routine Loop() {
    while (true) {
      co_await NextFrame{};
      co_await WaitForSeconds{0.05};
    }
  }
  float angle = 0;

 public:
  bool publisher = false;
};

void BuildObjects(int count) {
  Engine::Reset();
  for (int i = 0; i < count; ++i) {
    SceneObject& o = SceneObject::Create("spinner");
    o.AddComponent<Spinner>().publisher = i % 100 == 0;
    // Every object also floats on an endless back-and-forth tween, as decorations do.
    Tweens::LocalMoveY(o.GetTransform(), 0.5f, 1.0 + 0.01 * (i % 7))
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(o);
  }
  // A frame timer and a per-frame stream, as the game's presentation uses.
  Engine::I().GetReactive().EveryUpdate([] {}).Forget();
  Engine::I().GetReactive().Interval(0.1, [] {}).Forget();
  // Let Start run and every container reach its steady size.
  Engine::I().RunFrames(30);
}

void BM_EngineFrame(benchmark::State& state) {
  BuildObjects(static_cast<int>(state.range(0)));
  long long frames = 0;
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    Engine::I().Frame(1.0 / 60.0);
    ++frames;
  }
  const long long after = bench::AllocationCount();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(frames));
  state.counters["objects"] = static_cast<double>(state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
