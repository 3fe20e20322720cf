// How the game's cost grows with the stage: synthetic stages of 10, 20 and 30 cells a side
// (bench::SyntheticStage, written here in code, so no catalogue size limit applies), in the
// real game scene with its UI, drawn into an offscreen GL window.
// - BM_ScaleIdleLogic: the logic of an idle frame alone (nothing drawn), over many frames.
// - BM_ScaleIdleFrame: an idle frame, logic and draw submission timed apart, the whole frame,
//   and draws per frame (see RunSplitIdleFrames); few frames fit in the time on large stages.
// - BM_ScaleRetry: a retry, logic only (nothing drawn), from the request until the stage is
//   back in play; the time per iteration is the retry's longest frame (what freezes the
//   screen), total_ms the whole way back, with heap allocations per retry (their call stacks
//   with TW_BENCH_ALLOC_SITES=N).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"
#include "support/game_bench.h"

#include "app/move_driver.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<bench::OffscreenView> BootSynthetic(benchmark::State& state) {
  auto view = std::make_unique<bench::OffscreenView>();
  if (!view->Ok()) {
    state.SkipWithError(view->Error().c_str());
    return nullptr;
  }
  const int side = static_cast<int>(state.range(0));
  const StageData stage = bench::SyntheticStage(side);
  state.counters["blocks"] =
      static_cast<double>(std::count_if(stage.BlockList.begin(), stage.BlockList.end(),
                                        [](BlockType t) { return t != BlockType::Empty; }));
  // Drawing the show animation of thousands of blocks frame by frame would take minutes.
  if (!bench::BootUntilPlay(bench::ContentWithStage(stage), stage.idSet, view.get(),
                            bench::BootFrames::LogicOnly)) {
    state.SkipWithError("the game did not reach play on the synthetic stage");
    return nullptr;
  }
  return view;
}

void BM_ScaleIdleLogic(benchmark::State& state) {
  auto view = BootSynthetic(state);
  if (!view) return;
  view->Detach();
  Engine::I().RunFrames(30);
  const long long before = bench::AllocationCount();
  for (auto _ : state) Engine::I().Frame(bench::STEP);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScaleIdleLogic)
    ->ArgName("side")
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond);

void BM_ScaleIdleFrame(benchmark::State& state) {
  if (auto view = BootSynthetic(state)) bench::RunSplitIdleFrames(state, *view);
}
BENCHMARK(BM_ScaleIdleFrame)
    ->ArgName("side")
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_ScaleRetry(benchmark::State& state) {
  auto view = BootSynthetic(state);
  if (!view) return;
  view->Detach();
  double total = 0;
  long long allocations = 0;
  long long retries = 0;
  const bool sites = bench::AllocationSitesWanted();
  for (auto _ : state) {
    if (sites) bench::RecordAllocationSites(true);
    const long long before = bench::AllocationCount();
    const auto start = Clock::now();
    MoveDriver::Issue(MoveToken{MoveToken::Kind::Retry});
    double longest = 0;
    int frames = 0;
    for (; frames < 1200 && (frames == 0 || !GameStateHandler::IsPlaying()); ++frames) {
      const auto frameStart = Clock::now();
      Engine::I().Frame(bench::STEP);
      longest = std::max(longest, std::chrono::duration<double>(Clock::now() - frameStart).count());
    }
    total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    allocations += bench::AllocationCount() - before;
    if (sites) bench::RecordAllocationSites(false);
    ++retries;
    state.SetIterationTime(longest);
    if (!GameStateHandler::IsPlaying()) {
      state.SkipWithError("the stage did not come back into play");
      return;
    }
  }
  if (sites) {
    std::fprintf(stderr, "== retry, side %d\n", static_cast<int>(state.range(0)));
    bench::PrintAllocationSites(stderr);
  }
  if (retries == 0) return;
  state.counters["total_ms"] = total / static_cast<double>(retries);
  state.counters["allocs/retry"] = static_cast<double>(allocations) / static_cast<double>(retries);
}
BENCHMARK(BM_ScaleRetry)
    ->ArgName("side")
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
