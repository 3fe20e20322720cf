// Building a 10 x 6 x 10 stage in the real game scene: from the initialize event until every
// show tween has started, the first time (templates instantiated) and on a retry (every
// object from the pools), in time and heap allocations per build. The builder alone is
// measured too: on a retry it should allocate nothing for blocks.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"

#include "app/game_content.h"
#include "app/program.h"
#include "common/services/scene_search.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/model/model_provider.h"
#include "game/stage/stage_creator.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

const IdSet STAGE_ID{1, 1, 0};

// Six layers: a full floor, then layers thinning out with height, a fusion block and a goal.
StageData MakeStage() {
  StageData s;
  s.idSet = STAGE_ID;
  s.Size = {10, 6, 10};
  s.SpawnPos = {0, 6, 0};
  s.BottomBlockType = BottomBlockType::Shadow;
  s.StageEffectType = StageEffectType::Soda;
  s.BlockList.assign(600, BlockType::Empty);
  for (int y = 0; y < 6; ++y) {
    for (int z = 0; z < 10; ++z) {
      for (int x = 0; x < 10; ++x) {
        if (y == 0 || (x + z) % (y + 1) == 0) {
          s.BlockList[static_cast<size_t>(s.BlockListIndex(x, y, z))] =
              (x + y + z) % 3 == 0 ? BlockType::NormalBlock2 : BlockType::NormalBlock;
        }
      }
    }
  }
  s.BlockList[static_cast<size_t>(s.BlockListIndex(0, 5, 0))] = BlockType::Empty;
  s.BlockList[static_cast<size_t>(s.BlockListIndex(5, 1, 5))] = BlockType::FusionBlock;
  s.BlockList[static_cast<size_t>(s.BlockListIndex(9, 0, 9))] = BlockType::GoalBlock;
  s.BlockRotationList.push_back({{5, 3, 6}, {0, 90, 0}});
  return s;
}

// The largest stage the catalogue loader accepts, filled with spines, the kind that builds
// slowest: one frame of the game waits for this build.
StageData MakeLargestStage() {
  StageData s;
  s.idSet = STAGE_ID;
  s.Size = {32, 32, 32};
  static_assert(32 * 32 * 32 == MAX_STAGE_CELLS);
  s.SpawnPos = {0, 31, 0};
  s.BottomBlockType = BottomBlockType::Shadow;
  s.BlockList.assign(MAX_STAGE_CELLS, BlockType::SpineBlock);
  s.BlockList[static_cast<size_t>(s.BlockListIndex(0, 31, 0))] = BlockType::Empty;
  s.BlockList[static_cast<size_t>(s.BlockListIndex(1, 31, 0))] = BlockType::FusionBlock;
  s.BlockList[static_cast<size_t>(s.BlockListIndex(31, 31, 31))] = BlockType::GoalBlock;
  return s;
}

// A fresh engine with the game scene loaded on a catalogue of that one stage; nothing built.
void BootGameScene(const StageData& stage = MakeStage()) {
  Engine::Reset();
  GameStateHandler::ResetForTests();
  UndoManager::ClearRecords();
  ModelProvider::Clear();
  AudioDevice::I().SetEnabled(false);
  Log::SetEchoToStderr(false);
  auto content = std::make_shared<GameContent>();
  StageColorDataGroup colors{1, {StageColorData{STAGE_ID}}};
  content->colors = std::make_shared<const StageColorDataHolder>(std::vector{colors});
  content->stages =
      std::make_shared<StageDataHolder>(std::vector{StageDataGroup{1, {stage}}}, content->colors);
  GameContent::SetCurrent(content);
  RegisterScenes();
  Engine::I().GetScenes().LoadImmediate("Game");
}

StageData ExpandedCopy() {
  StageData copy = MakeStage();
  copy.Initialize();
  return copy;
}

void BM_BuildStageFirstTime(benchmark::State& state) {
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BootGameScene();
    StageData copy = ExpandedCopy();
    state.ResumeTiming();
    const long long before = bench::AllocationCount();
    // Through the hub, so every initialize subscriber runs.
    GameStateHandler::OnInitialize(std::move(copy));
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocs/build"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildStageFirstTime)->Unit(benchmark::kMicrosecond);

// The catalogue loader's size limit keeps this well under a second.
void BM_BuildLargestAcceptedStage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BootGameScene(MakeLargestStage());
    StageData copy = MakeLargestStage();
    copy.Initialize();
    state.ResumeTiming();
    GameStateHandler::OnInitialize(std::move(copy));
  }
}
BENCHMARK(BM_BuildLargestAcceptedStage)->Unit(benchmark::kMillisecond);

void BM_BuildStageRetry(benchmark::State& state) {
  BootGameScene();
  GameStateHandler::OnInitialize(ExpandedCopy());
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StageData copy = ExpandedCopy();
    // Out of Initialize, and the last build's finished tweens cleared away.
    GameStateHandler::OnPlay();
    Engine::I().Frame(1.0 / 60.0);
    state.ResumeTiming();
    const long long before = bench::AllocationCount();
    GameStateHandler::OnInitialize(std::move(copy));
    allocations += bench::AllocationCount() - before;
  }
  state.counters["allocs/build"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildStageRetry)->Unit(benchmark::kMicrosecond);

// The block builder alone on a retry: the grid is its only allocation.
void BM_CreateStageRetry(benchmark::State& state) {
  BootGameScene();
  const StageData copy = ExpandedCopy();
  StageCreator* creator = FindInLoadedScenes<StageCreator>();
  BlockGrid grid = creator->CreateStage(copy);
  long long allocations = 0;
  for (auto _ : state) {
    grid = BlockGrid();
    const long long before = bench::AllocationCount();
    grid = creator->CreateStage(copy);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(grid);
  }
  state.counters["allocs/build"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CreateStageRetry)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
