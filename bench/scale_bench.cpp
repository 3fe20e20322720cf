// How the game's cost grows with the stage: synthetic stages of 10, 20 and 30 cells a side
// (bench::SyntheticStage, written here in code, so no catalogue size limit applies), in the
// real game scene with its UI, drawn into an offscreen GL window.
// - BM_ScaleIdleLogic: the logic of an idle frame alone (nothing drawn), over many frames.
// - BM_ScaleIdleFrame: an idle frame, logic and draw submission timed apart, the whole frame,
//   and draws per frame (see RunSplitIdleFrames); few frames fit in the time on large stages.
// - BM_ScaleTurnFrame: the frames of a turn on screen (the player tips once from where it
//   spawned, from a stage that stood still long enough to be one still mesh), logic and draw
//   submission timed apart as in the idle frame, with frame_ms the whole frame up to the
//   driver having finished it, and the longest submission (when the still mesh is made again).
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

#include <epoxy/gl.h>

#include "app/move_driver.h"
#include "game/input/input_router.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

const MoveToken UNDO{MoveToken::Kind::Undo};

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

// The first move the player's cube takes from where it spawned (the synthetic ground may wall
// it in on the stage's side, so over the edge is the last one left), taken and undone.
bool FirstMoveThatTurns(MoveToken& move) {
  for (MoveToken::Kind kind : {MoveToken::Kind::XPlus, MoveToken::Kind::ZPlus,
                               MoveToken::Kind::XMinus, MoveToken::Kind::ZMinus}) {
    move = MoveToken{kind};
    if (bench::FramesUntil([&] { return MoveDriver::ReadyFor(move); }) < 0) return false;
    const int read = MoveDriver::Issue(move);
    bool turned = false;
    for (int i = 0; i <= read + 1 && !turned; ++i) {
      Engine::I().Frame(bench::STEP);
      turned = InputRouter::IsActionDoing();
    }
    if (bench::FramesUntil([] { return !InputRouter::IsActionDoing(); }) < 0) return false;
    if (!turned) continue;
    if (bench::FramesUntil([&] { return MoveDriver::ReadyFor(UNDO); }) < 0) return false;
    MoveDriver::Issue(UNDO);
    return bench::FramesUntil([&] { return MoveDriver::ReadyFor(move); }) >= 0;
  }
  return false;
}

void BM_ScaleTurnFrame(benchmark::State& state) {
  auto view = BootSynthetic(state);
  if (!view) return;
  view->Detach();
  MoveToken move;
  if (!FirstMoveThatTurns(move)) {
    state.SkipWithError("the player's cube takes no move from where it spawned");
    return;
  }
  GlRenderer& renderer = view->Renderer();
  double logic = 0, draw = 0, whole = 0, longestDraw = 0;
  long long frames = 0, turns = 0;
  int stillDraws = 0;
  for (auto _ : state) {
    // What stands settles into the still mesh, as when the player stops to look.
    for (int i = 0; i < 24; ++i) {
      Engine::I().Frame(bench::STEP);
      renderer.Render();
    }
    glFinish();
    MoveDriver::Issue(move);
    double turnTime = 0;
    long long turnFrames = 0;
    do {
      const bench::SplitFrame frame = bench::RunSplitFrame(*view);
      logic += frame.logic;
      draw += frame.draw;
      whole += frame.whole;
      longestDraw = std::max(longestDraw, frame.draw);
      stillDraws = std::max(stillDraws, renderer.LastStillDrawCount());
      turnTime += frame.logic + frame.draw;
      ++turnFrames;
    } while (InputRouter::IsActionDoing() && turnFrames < 600);
    state.SetIterationTime(turnTime / static_cast<double>(turnFrames));
    frames += turnFrames;
    ++turns;
    if (bench::FramesUntil([&] { return MoveDriver::ReadyFor(UNDO); }) < 0) {
      state.SkipWithError("the turn cannot be undone");
      return;
    }
    MoveDriver::Issue(UNDO);
    if (bench::FramesUntil([&] { return MoveDriver::ReadyFor(move); }) < 0) {
      state.SkipWithError("the turn was not undone");
      return;
    }
  }
  view->Attach();
  if (frames == 0) return;
  const double n = static_cast<double>(frames);
  state.counters["logic_ms"] = logic * 1000 / n;
  state.counters["draw_ms"] = draw * 1000 / n;
  state.counters["frame_ms"] = whole * 1000 / n;
  state.counters["longest_draw_ms"] = longestDraw * 1000;
  state.counters["frames/turn"] = n / static_cast<double>(turns);
  state.counters["still_draws"] = stillDraws;
}
BENCHMARK(BM_ScaleTurnFrame)
    ->ArgsProduct({{10, 20, 30}})
    ->ArgName("side")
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
