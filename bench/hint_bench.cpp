// The hint's cost: the search from a position to the first move of a shortest way to the goal
// (or, from a lost position, back through the attempt to the last one that can win).
// - BM_HintFromStart/G-S: every shipped stage, from its start.
// - BM_HintMidSolution/G-S: every shipped stage, halfway along its stored solution (the
//   history holds the moves so far).
// - BM_HintLargeWhole: a synthetic stage of 30 x 30 x 30 cells, the whole search at once:
//   what a frame would cost if the hint did not spread it (states: expanded; frames: how
//   many frames the game spreads it over).
// - BM_HintLargeSlice: one frame's slice of that search (HintController::STATES_PER_FRAME
//   states); max_ms is the longest slice seen.
// - BM_HintLargeGameFrame: the real game scene on that stage, its logic frames (drawing is
//   the scaling benchmark's), one frame per iteration while a requested hint is being
//   searched, a new request as soon as one is known; max_ms is the longest frame and
//   idle_ms the same frames' time without a hint.
// - BM_HintStage/side:N: the hint's stage, made from the running stage when play begins, on
//   the scaling benchmark's synthetic stages, whose empty margin grows with their fusion
//   blocks (cells: the initialised grid's, about 140 a side at 30; blocks: those in it).
// Target: below 16 ms (one frame at 60 Hz) for every shipped stage, and no game frame
// longer than that while the large stage's hint runs.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/game_bench.h"

#include "common/services/scene_search.h"
#include "engine/core/engine.h"
#include "game/flow/hint_controller.h"
#include "game/model/direction.h"
#include "game/model/turn_simulator.h"
#include "game/solve/hint_search.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// 30 cells a side: a flat floor with a ring of cutters around the middle and a second
// ring further out, the player in one corner, the fusion block beside it and the goal in the
// far corner. Each cutter's blade is a bit of the state, so the space to search is far
// larger than one frame's slice.
StageData LargeStage() {
  constexpr int SIDE = 30;
  StageData s;
  // A group without tutorial cards, which would hold the keys.
  s.idSet = IdSet{9, 1, 0};
  s.Size = {SIDE, SIDE, SIDE};
  s.CameraSize = SIDE * 0.6f;
  s.BlockList.assign(static_cast<size_t>(SIDE) * SIDE * SIDE, BlockType::Empty);
  auto at = [&](int x, int y, int z) -> BlockType& {
    return s.BlockList[static_cast<size_t>(s.BlockListIndex(x, y, z))];
  };
  for (int z = 0; z < SIDE; ++z) {
    for (int x = 0; x < SIDE; ++x) at(x, 0, z) = BlockType::NormalBlock;
  }
  for (int i = 0; i < 8; ++i) {
    at(8 + 2 * i, 0, 12) = BlockType::CutterBlock;
    at(8 + 2 * i, 0, 20) = BlockType::CutterBlock;
  }
  at(SIDE - 1, 0, SIDE - 1) = BlockType::GoalBlock;
  s.SpawnPos = {0, 1, 0};
  at(2, 1, 0) = BlockType::FusionBlock;
  return s;
}

std::optional<PuzzleStage> Puzzle(StageData stage, benchmark::State& state) {
  stage.Initialize();
  std::string error;
  std::optional<PuzzleStage> puzzle = PuzzleStage::FromStageData(stage, error);
  if (!puzzle) state.SkipWithError(error.c_str());
  return puzzle;
}

void RunWhole(benchmark::State& state, const PuzzleStage& stage,
              const std::vector<PuzzleState>& history) {
  std::size_t expanded = 0;
  for (auto _ : state) {
    HintSearch search(stage, history);
    search.Run(SIZE_MAX);
    expanded = search.StatesExpanded();
    benchmark::DoNotOptimize(search.Result());
  }
  state.counters["states"] = static_cast<double>(expanded);
  state.counters["frames"] = static_cast<double>((expanded + HintController::STATES_PER_FRAME - 1) /
                                                 HintController::STATES_PER_FRAME);
}

// The positions along a stage's stored solution, from the start, `moves` of them played.
std::vector<PuzzleState> Along(const PuzzleStage& stage, const std::vector<InputType>& answer,
                               std::size_t moves) {
  const TurnSimulator sim(stage);
  std::vector<PuzzleState> history{PuzzleState::Initial(stage)};
  for (std::size_t i = 0; i < moves && i < answer.size(); ++i) {
    history.push_back(sim.Play(history.back(), Direction::FromInputType(answer[i])).state);
  }
  return history;
}

void RegisterShippedStages() {
  std::shared_ptr<GameContent> content = bench::ShippedContent();
  if (!content) return;
  for (const IdSet& id : content->stages->GetAllIdSets()) {
    const StageData data = *content->stages->GetStageData(id);
    const std::string name = id.ToString();
    benchmark::RegisterBenchmark(("BM_HintFromStart/" + name).c_str(),
                                 [data](benchmark::State& state) {
                                   const auto stage = Puzzle(data, state);
                                   if (stage)
                                     RunWhole(state, *stage, {PuzzleState::Initial(*stage)});
                                 });
    benchmark::RegisterBenchmark(
        ("BM_HintMidSolution/" + name).c_str(), [data](benchmark::State& state) {
          const auto stage = Puzzle(data, state);
          if (!stage) return;
          RunWhole(state, *stage, Along(*stage, data.AnswerInputs, data.AnswerInputs.size() / 2));
        });
  }
}

void BM_HintLargeWhole(benchmark::State& state) {
  const auto stage = Puzzle(LargeStage(), state);
  if (stage) RunWhole(state, *stage, {PuzzleState::Initial(*stage)});
}
BENCHMARK(BM_HintLargeWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HintLargeSlice(benchmark::State& state) {
  const auto stage = Puzzle(LargeStage(), state);
  if (!stage) return;
  auto search = std::make_unique<HintSearch>(*stage, std::vector{PuzzleState::Initial(*stage)});
  double longest = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool done = search->Run(HintController::STATES_PER_FRAME);
    longest = std::max(longest, Milliseconds(Clock::now() - start));
    if (done) {
      state.PauseTiming();
      search = std::make_unique<HintSearch>(*stage, std::vector{PuzzleState::Initial(*stage)});
      state.ResumeTiming();
    }
  }
  state.counters["max_ms"] = longest;
}
BENCHMARK(BM_HintLargeSlice)->Unit(benchmark::kMillisecond);

void BM_HintStage(benchmark::State& state) {
  StageData data = bench::SyntheticStage(static_cast<int>(state.range(0)));
  data.Initialize();
  for (auto _ : state) {
    std::string error;
    std::optional<PuzzleStage> stage = PuzzleStage::FromStageData(data, error);
    if (!stage) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(stage);
  }
  const GridPos size = data.GridSize();
  state.counters["cells"] = static_cast<double>(size.x) * size.y * size.z;
  state.counters["blocks"] =
      static_cast<double>(std::count_if(data.BlockList.begin(), data.BlockList.end(),
                                        [](BlockType t) { return t != BlockType::Empty; }));
}
BENCHMARK(BM_HintStage)->ArgName("side")->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_HintLargeGameFrame(benchmark::State& state) {
  bench::OffscreenView view;
  if (!view.Ok()) {
    state.SkipWithError(view.Error().c_str());
    return;
  }
  const StageData stage = LargeStage();
  if (!bench::BootUntilPlay(bench::ContentWithStage(stage), stage.idSet, &view,
                            bench::BootFrames::LogicOnly)) {
    state.SkipWithError("the game did not reach play on the large stage");
    return;
  }
  view.Detach();
  HintController* hint = FindInLoadedScenes<HintController>();
  if (!hint) {
    state.SkipWithError("no hint in the game scene");
    return;
  }
  // The first frames after play begins settle the UI's fades.
  Engine::I().RunFrames(60);
  const Clock::time_point idleStart = Clock::now();
  Engine::I().RunFrames(60);
  const double idle = Milliseconds(Clock::now() - idleStart) / 60.0;
  double longest = 0.0;
  long long searches = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    // A new request when the last hint is known: its first slice runs in the frame it comes.
    if (!hint->IsSearching()) {
      hint->Request();
      ++searches;
    }
    Engine::I().Frame(bench::STEP);
    longest = std::max(longest, Milliseconds(Clock::now() - start));
  }
  state.counters["max_ms"] = longest;
  state.counters["idle_ms"] = idle;
  state.counters["searches"] = static_cast<double>(searches);
}
BENCHMARK(BM_HintLargeGameFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tw::RegisterShippedStages();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
