// A frame of the game on the largest shipped stage: the game's logic alone, and logic with
// the draw calls submitted to a real GL context (SDL's offscreen driver); and the time from
// starting the program to its first frame drawn (a real process, one frame, then exit).

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"

#include "app/game_content.h"
#include "app/program.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_renderer.h"
#include "game/flow/game_scene.h"
#include "game/model/model_provider.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "platform/sdl/sdl_platform.h"

extern char** environ;

namespace tw {
namespace {

constexpr double STEP = 1.0 / 60.0;

// The shipped stage with the most cells.
IdSet LargestStage(const StageDataHolder& stages) {
  IdSet best{1, 1, 0};
  long long most = -1;
  for (const StageDataGroup& group : stages.StageDataGroups()) {
    for (const StageData& s : group.stageDataList) {
      const long long cells = static_cast<long long>(s.Size.x) * s.Size.y * s.Size.z;
      if (cells > most) {
        most = cells;
        best = s.idSet;
      }
    }
  }
  return best;
}

// The game scene on the largest shipped stage, run until play begins.
bool BootLargestStage() {
  Engine::Reset();
  GameStateHandler::ResetForTests();
  UndoManager::ClearRecords();
  ModelProvider::Clear();
  AudioDevice::I().SetEnabled(false);
  Log::SetEchoToStderr(false);
  std::string error;
  std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  if (!content) return false;
  const IdSet stage = LargestStage(*content->stages);
  GameContent::SetCurrent(std::make_shared<const GameContent>(std::move(*content)));
  RegisterScenes();
  GameScene::ChangeScene({stage});
  for (int i = 0; i < 600 && !GameStateHandler::IsPlaying(); ++i) {
    Engine::I().Frame(STEP);
  }
  return GameStateHandler::IsPlaying();
}

void BM_GameFrameLogic(benchmark::State& state) {
  if (!BootLargestStage()) {
    state.SkipWithError("the game did not reach play");
    return;
  }
  for (auto _ : state) Engine::I().Frame(STEP);
}
BENCHMARK(BM_GameFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_GameFrameWithDraw(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::unique_ptr<Platform> platform = std::make_unique<SdlPlatform>();
  WindowOptions options;
  options.width = 540;
  options.height = 960;
  options.vsync = false;
  if (!platform->OpenWindow(options)) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  Platform::SetCurrent(platform.get());
  {
    GlRenderer renderer(*platform);
    if (!renderer.Init() || !BootLargestStage()) {
      state.SkipWithError("no renderer or no game");
    } else {
      renderer.Draw();
      for (auto _ : state) {
        Engine::I().Frame(STEP);
        renderer.Render();
      }
      state.counters["draws/frame"] = renderer.LastDrawCount();
    }
  }
  Platform::SetCurrent(nullptr);
}
BENCHMARK(BM_GameFrameWithDraw)->Unit(benchmark::kMicrosecond);

// Process start to the first frame drawn and saved: the program runs a single frame on the
// largest stage and exits, so this is an upper bound.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string shot = std::string(TW_BENCH_BINARY_DIR) + "/first-frame.png";
  std::vector<std::string> args = {TW_PROGRAM_PATH, "--stage",      "1-4", "--max-seconds",
                                   "0.016",         "--screenshot", shot};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
