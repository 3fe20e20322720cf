// Cost of the rule queries a turn asks: CanRotate, GetRotatePos and GetFallCount on a
// 10 x 10 x 10 stage, in time and in heap allocations per call.

#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"
#include "game/model/block_grid.h"
#include "game/model/direction.h"
#include "game/model/fusion_model.h"
#include "game/model/gravity_model.h"
#include "game/model/i_fusionable.h"
#include "game/model/i_killable_block.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/rotate_model.h"
#include "game/stage_data/stage_data.h"

namespace tw {
namespace {

class BenchBlock : public BlockBaseController, public IFusionable, public IKillableBlock {
 public:
  void Initialize(GridPos) override {}
  void Show(float, std::function<void()>) override {}
  void Hide(float) override {}
  bool CanFusion() const override { return true; }
  void Fusion(GridPos) override {}
  void UnFusion() override {}
  void Kill() override {}
  void UnKill() override {}
};

// A 10 x 10 x 10 grid with a solid floor at height 2, a few pillars, and the player (fused
// with a partner lying beside it when `fused`) two cells above the floor, so both gravity
// and tipping have work to do.
void BuildStage(bool fused) {
  Engine::Reset();
  ModelProvider::Clear();
  BlockGrid grid(10, 10, 10);
  auto add = [&](GridPos p, bool solid) {
    auto& object = SceneObject::Create("Block");
    auto& block = object.AddComponent<BenchBlock>();
    block.SetBlockData({solid, false});
    grid.Set(p, &block);
  };
  for (int z = 0; z < 10; ++z) {
    for (int x = 0; x < 10; ++x) add({x, 2, z}, true);
  }
  for (int y = 3; y < 8; ++y) add({7, y, 7}, true);
  if (fused) add({5, 5, 4}, true);
  auto& player = SceneObject::Create("Player").AddComponent<BenchBlock>();
  StageData data;
  data.SpawnPos = {4, 5, 4};
  ModelProvider::Setup(data, grid, player);
  if (fused) ModelProvider::FusionModel()->Fusion();
}

void Report(benchmark::State& state, long long before) {
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_CanRotate(benchmark::State& state) {
  BuildStage(state.range(0) != 0);
  const RotateModel& rule = *ModelProvider::RotateModel();
  const long long before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(rule.CanRotate(Direction::XPlus));
  Report(state, before);
}

void BM_GetRotatePos(benchmark::State& state) {
  BuildStage(state.range(0) != 0);
  const RotateModel& rule = *ModelProvider::RotateModel();
  const PlayerModel& body = *ModelProvider::PlayerModel();
  const GridPos player = body.OriginalPlayerPos();
  const OptionalGridPos partner = body.FusionedPlayerPos();
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(rule.GetRotatePos(Direction::XPlus, player, partner));
  }
  Report(state, before);
}

void BM_GetFallCount(benchmark::State& state) {
  BuildStage(state.range(0) != 0);
  const GravityModel& rule = *ModelProvider::GravityModel();
  const long long before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(rule.GetFallCount());
  Report(state, before);
}

BENCHMARK(BM_CanRotate)->ArgName("fused")->Arg(0)->Arg(1);
BENCHMARK(BM_GetRotatePos)->ArgName("fused")->Arg(0)->Arg(1);
BENCHMARK(BM_GetFallCount)->ArgName("fused")->Arg(0)->Arg(1);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
