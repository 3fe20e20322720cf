/*
 * Sets up the game for benchmarks and times its frames. BootUntilPlay clears the state left by an
 * earlier run, installs the given content and steps the engine until the stage is in play,
 * optionally with an OffscreenView whose renderer is made anew for that boot. The view owns the
 * platform and renderer and lends the renderer to the engine through Attach and Detach. Split
 * timing needs it detached, so that RunSplitFrame can run the logic and submit the drawing as
 * separate steps.
 */
#include "support/game_bench.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/program.h"
#include "common/services/prefs_list_manager.h"
#include "common/services/prefs_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "game/flow/game_scene.h"
#include "game/model/model_provider.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/resume_record.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "platform/sdl/sdl_platform.h"
#include "support/counting_allocator.h"

namespace tw::bench {

namespace {

// Made once per process and removed at exit.
const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so templ then holds the real folder name. On
    // failure the current directory is used, and the early return means no removal is registered
    // for it.
    if (!mkdtemp(templ.data())) return std::filesystem::path(".");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return std::filesystem::path(templ);
  }();
  return folder;
}

}  // namespace

void ResetGame() {
  Engine::Reset();
  GameContent::SetCurrent(nullptr);
  GameStateHandler::ResetForTests();
  UndoManager::ClearRecords();
  ModelProvider::Clear();
  // Comes before the record and preference calls below, so the scratch folder is already the data
  // directory when they run.
  SetDataDirectory(ScratchFolder());
  // A record a run left would be restored by the next boot, which then plays elsewhere.
  ResumeRecordFile::Delete();
  PreferenceStore::Discard();
  PrefsManager::ClearCache();
  PrefsListManager::ClearCache();
  ClearedStageIdList::DropCache();
  AudioDevice::I().SetEnabled(false);
  Log::SetEchoToStderr(false);
}

std::shared_ptr<GameContent> ShippedContent() {
  // Loaded on the first call only; a failed load is remembered too and not tried again. Callers
  // get their own copy, so ContentWithStage can replace its colours and stages without changing
  // this one.
  static std::optional<GameContent> shipped = [] {
    std::string error;
    std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    if (!content) std::fprintf(stderr, "the shipped content cannot be read: %s\n", error.c_str());
    return content;
  }();
  return shipped ? std::make_shared<GameContent>(*shipped) : nullptr;
}

std::shared_ptr<GameContent> ContentWithStage(StageData stage) {
  std::shared_ptr<GameContent> content = ShippedContent();
  if (!content) return nullptr;
  StageColorData color{stage.idSet};
  color.BgTopColor = {0.55f, 0.75f, 0.9f, 1.0f};
  color.BgBottomColor = {0.9f, 0.85f, 0.7f, 1.0f};
  content->colors = std::make_shared<const StageColorDataHolder>(
      std::vector{StageColorDataGroup{stage.idSet.groupId, {color}}});
  const int group = stage.idSet.groupId;
  // The stage holder takes the colour holder, so content->colors must have been replaced before
  // this. The group id was read out earlier because the stage is moved from here.
  content->stages = std::make_shared<StageDataHolder>(
      std::vector{StageDataGroup{group, {std::move(stage)}}}, content->colors);
  return content;
}

IdSet LargestStage(const StageDataHolder& stages) {
  IdSet best{1, 1, 0};
  long long most = -1;
  for (const StageDataGroup& group : stages.StageDataGroups()) {
    for (const StageData& s : group.stageDataList) {
      // The cast comes first so that the whole product is computed in long long. Equal sizes keep
      // the earlier stage, and with no stages the initial id is returned.
      const long long cells = static_cast<long long>(s.Size.x) * s.Size.y * s.Size.z;
      if (cells > most) {
        most = cells;
        best = s.idSet;
      }
    }
  }
  return best;
}

StageData SyntheticStage(int side) {
  StageData s;
  s.idSet = IdSet{1, 1, 0};
  s.Size = {side, side, side};
  s.BottomBlockType = BottomBlockType::Shadow;
  s.CameraSize = static_cast<float>(side) * 0.6f;
  s.BlockList.assign(static_cast<size_t>(side) * side * side, BlockType::Empty);
  // Ground up to about a third of the height, rolling so the surface has steps.
  auto height = [side](int x, int z) {
    // The wave runs from 0 to 6. With side 10, the column at x 3, z 2 gets 47 % 5 + 1 % 3 = 3, and
    // a height of 10 / 4 + 3 = 5.
    const int wave = (x * 7 + z * 13) % 5 + (x / 3 + z / 4) % 3;
    // The upper bound leaves the cell on top of every column inside the grid, where the goal and
    // the spawn go. The side must be at least 3, since std::clamp needs its low bound not above
    // its high one.
    return std::clamp(side / 4 + wave, 1, side - 2);
  };
  for (int z = 0; z < side; ++z) {
    for (int x = 0; x < side; ++x) {
      const int top = height(x, z);
      for (int y = 0; y < top; ++y) {
        BlockType type = y + 1 == top ? BlockType::NormalBlock2 : BlockType::NormalBlock;
        // Only surface blocks qualify. The column at 0, 0 meets the condition, so the player
        // spawns on top of a fusion block.
        if (y + 1 == top && (x * 5 + z * 3) % 17 == 0) type = BlockType::FusionBlock;
        s.BlockList[static_cast<size_t>(s.BlockListIndex(x, y, z))] = type;
      }
    }
  }
  const int far = side - 1;
  s.BlockList[static_cast<size_t>(s.BlockListIndex(far, height(far, far), far))] =
      BlockType::GoalBlock;
  // A column fills the cells below its height, so the height itself is the first free cell: 2 for
  // side 10, above blocks at 0 and 1.
  s.SpawnPos = {0, height(0, 0), 0};
  s.BlockList[static_cast<size_t>(s.BlockListIndex(0, height(0, 0), 0))] = BlockType::Empty;
  return s;
}

// A null view boots without a renderer. Returns false for missing content, a renderer that fails
// to start, or a stage not in play within 1200 frames.
bool BootUntilPlay(std::shared_ptr<const GameContent> content, IdSet stage, OffscreenView* view,
                   BootFrames frames) {
  ResetGame();
  if (!content) return false;
  if (view) {
    // Follows ResetGame, because the renderer has to be attached to the engine as it is after the
    // reset. Renew attaches it, so a logic-only boot detaches it again until the wait is over.
    view->Renew();
    if (!view->Ok()) return false;
    if (frames == BootFrames::LogicOnly) view->Detach();
  }
  GameContent::SetCurrent(std::move(content));
  RegisterScenes();
  GameScene::ChangeScene({stage});
  const bool playing = FramesUntil([] { return GameStateHandler::IsPlaying(); }, 1200) >= 0;
  if (view) view->Attach();
  return playing;
}

OffscreenView::OffscreenView() {
  // Must be set before SDL starts its video; the last argument replaces a value already in the
  // environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  platform = std::make_unique<SdlPlatform>();
  // The window the program opens at its default size.
  WindowOptions options;
  // With vsync on, swapping would wait for the display and the whole-frame time would measure that
  // wait.
  options.vsync = false;
  if (!platform->OpenWindow(options)) {
    error = "no offscreen window with a GL context";
    return;
  }
  Platform::SetCurrent(platform.get());
  Renew();
}

OffscreenView::~OffscreenView() {
  // The engine holds only a raw pointer, so it lets go before the renderer is destroyed. The
  // renderer was built on the platform and is destroyed ahead of it.
  Detach();
  renderer.reset();
  if (platform && &Platform::I() == platform.get()) Platform::SetCurrent(nullptr);
}

void OffscreenView::Renew() {
  Detach();
  renderer.reset();
  auto fresh = std::make_unique<GlRenderer>(*platform);
  // On failure the old renderer is already gone, so the view is left with none and the engine
  // stays detached.
  if (!fresh->Init()) {
    error = "the renderer cannot start on this GL context";
    return;
  }
  renderer = std::move(fresh);
  Attach();
}

void OffscreenView::Attach() {
  Engine::I().SetRenderer(renderer.get());
}

void OffscreenView::Detach() {
  Engine::I().SetRenderer(nullptr);
}

// Call with the view detached, since drawing is done here by an explicit Draw after the engine's
// frame.
SplitFrame RunSplitFrame(OffscreenView& view) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Engine::I().Frame(STEP);
  const auto logicDone = Clock::now();
  view.Renderer().Draw();
  const auto drawDone = Clock::now();
  view.GetPlatform().SwapBuffers();
  // The driver finishes the frame here, so the next submission waits for nothing drawn
  // before it (a software driver draws on other threads while the next frame is built).
  glFinish();
  const auto finished = Clock::now();
  const auto seconds = [](auto from, auto to) {
    return std::chrono::duration<double>(to - from).count();
  };
  // The draw time ends at submission; swapping and glFinish count only towards the whole. With 2
  // ms of logic, 3 ms of submission and 5 ms of finishing, this gives 0.002, 0.003 and 0.010.
  return {seconds(start, logicDone), seconds(logicDone, drawDone), seconds(start, finished)};
}

void RunSplitIdleFrames(benchmark::State& state, OffscreenView& view) {
  view.Detach();
  // Containers and caches reach their steady size first; the drawn frames upload meshes and
  // let the renderer make its still mesh of what stands still, as it does in play.
  for (int i = 0; i < 30; ++i) {
    Engine::I().Frame(STEP);
    // The first 10 frames run logic only and the other 20 are drawn as well.
    if (i >= 10) view.Renderer().Render();
  }
  double logic = 0;
  double draw = 0;
  double whole = 0;
  long long frames = 0;
  const bool sites = AllocationSitesWanted();
  if (sites) RecordAllocationSites(true);
  // Read after the warm-up, so its allocations stay out of the per-frame figure.
  const long long before = AllocationCount();
  for (auto _ : state) {
    const SplitFrame frame = RunSplitFrame(view);
    // Takes effect only for benchmarks registered with UseManualTime; swapping and the driver's
    // finishing are left out.
    state.SetIterationTime(frame.logic + frame.draw);
    logic += frame.logic;
    draw += frame.draw;
    whole += frame.whole;
    ++frames;
  }
  const long long allocations = AllocationCount() - before;
  if (sites) {
    std::fprintf(stderr, "== idle frames, logic and drawing\n");
    PrintAllocationSites(stderr);
  }
  view.Attach();
  if (frames == 0) return;
  const double n = static_cast<double>(frames);
  state.counters["logic_ms"] = logic * 1000 / n;
  state.counters["draw_ms"] = draw * 1000 / n;
  state.counters["frame_ms"] = whole * 1000 / n;
  // The two draw counts come from the last frame drawn, while the times and allocations are
  // averages over all measured frames.
  state.counters["draws/frame"] = view.Renderer().LastDrawCount();
  state.counters["ui_draws/frame"] = view.Renderer().LastUiDrawCount();
  state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
}

}  // namespace tw::bench
