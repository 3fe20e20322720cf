/*
 * Drives the real game scene without a player to turn a stage and a list of moves into an image.
 * Open makes the window and renderer and has to succeed before Take is called. Take then runs the
 * engine frame by frame: it loads the stage, waits for play, lets a temporary driver object play
 * the moves, and captures one drawing. The engine and its scene live on between calls, so one
 * snapshot object serves many pictures in turn.
 */
#include "stage_snapshot.h"

#include <cstdlib>
#include <functional>

#include "app/game_content.h"
#include "app/move_driver.h"
#include "app/program.h"
#include "common/services/scene_search.h"
#include "engine/audio/audio_device.h"
#include "engine/core/app_driver.h"
#include "engine/core/engine.h"
#include "engine/platform/platform_backend.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/flow/game_scene.h"
#include "game/input/input_router.h"
#include "game/stage_data/resume_record.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"

namespace tw::art {

namespace {

// Counted in frames, not in time: 1800 steps, after which a wait gives up instead of hanging the
// tool.
constexpr int FRAME_LIMIT = 60 * 30;

// The condition is tested before each frame, so one that already holds costs no frame; the last
// test covers the final frame run.
bool FramesUntil(const std::function<bool()>& done) {
  for (int i = 0; i < FRAME_LIMIT; ++i) {
    if (done()) return true;
    Engine::I().Frame(AppDriver::FIXED_STEP);
  }
  return done();
}

void Frames(int count) {
  for (int i = 0; i < count; ++i) Engine::I().Frame(AppDriver::FIXED_STEP);
}

}  // namespace

StageSnapshot::StageSnapshot() = default;

// The order matters: the engine goes down while renderer and platform still exist, and the
// renderer, built on the platform, goes before the window closes. After a failed Open the platform
// may be null or not yet the current one, hence both checks.
StageSnapshot::~StageSnapshot() {
  Engine::Shutdown();
  renderer.reset();
  if (platform) {
    if (&Platform::I() == platform.get()) Platform::SetCurrent(nullptr);
    platform->CloseWindow();
  }
}

bool StageSnapshot::Open(glm::ivec2 size, std::string& error) {
  AudioDevice::I().SetEnabled(false);
  platform = CreateWindowPlatform();
  WindowOptions window;
  window.title = "tw_bake_art";
  window.width = size.x;
  window.height = size.y;
  window.vsync = false;
  if (!platform || !platform->OpenWindow(window)) {
    error = "cannot open a window (try SDL_VIDEODRIVER=offscreen)";
    return false;
  }
  renderer = std::make_unique<GlRenderer>(*platform);
  if (!renderer->Init()) {
    error = "no usable OpenGL 3.3 context";
    return false;
  }
  Platform::SetCurrent(platform.get());
  return true;
}

std::optional<Image> StageSnapshot::Take(const StageCatalogueData& catalogue, IdSet stage,
                                         const std::vector<MoveToken>& moves, int settleFrames,
                                         std::string& error) {
  // Every panel starts from the stage's beginning: entering the stage of the panel before
  // would otherwise play that panel's moves again first (the resume record).
  std::string deleteError;
  if (!ResumeRecordFile::Delete(&deleteError)) {
    error = "the resume record of the panel before stays: " + deleteError;
    return std::nullopt;
  }
  // Only the first call reads the catalogue; later calls pick their stage from the content
  // installed then, whatever they are passed.
  if (!booted) {
    StageCatalogue read = StageCatalogue::FromData(catalogue);
    auto content = std::make_shared<GameContent>();
    content->stages = read.stages;
    content->colors = read.colors;
    // The interface texts and sounds the scene asks for, so its log stays quiet.
    content->texts.LoadFile(GameContent::Directory() / LocalizedTextTable::FILE_NAME);
    const std::filesystem::path clips = GameContent::Directory() / "sounds" / ClipTables::FILE_NAME;
    if (std::optional<ClipTables> tables = ClipTables::Load(clips))
      content->clips = std::move(*tables);
    GameContent::SetCurrent(content);
    RegisterScenes();
    GameScene::ChangeScene({stage});
    booted = true;
  } else {
    GameStateHandler::OnLoad(stage);
  }
  const auto playing = [] {
    return GameStateHandler::Current() == GameStateHandler::GameState::Play;
  };
  if (!FramesUntil(playing)) {
    error = "stage " + stage.ToString() + " never came into play";
    return std::nullopt;
  }
  SceneObject& driverObject = SceneObject::Create("CardMoves");
  // Keeps the driver alive if a scene loads during the moves, since the reference below is used
  // until they end.
  driverObject.DontDestroyOnLoad();
  MoveDriver& driver = driverObject.AddComponent<MoveDriver>(moves);
  // The last move counts as issued while its turn may still be running, so the input router must
  // be idle too. With no moves, 0 >= 0 holds and only the idle check is left.
  const bool played = FramesUntil([&driver, &moves] {
    return driver.Issued() >= moves.size() && !InputRouter::IsActionDoing();
  });
  // Read before Destroy, as the driver belongs to the object.
  const size_t passedOver = driver.Skipped() + driver.Dropped();
  driverObject.Destroy();
  if (!played) {
    error = "the moves on stage " + stage.ToString() + " did not finish";
    return std::nullopt;
  }
  // A move the game would not take leaves a panel other than the one drawn (the pieces
  // fallen out, say).
  if (passedOver != 0) {
    error = std::to_string(passedOver) + " of the moves on stage " + stage.ToString() +
            " were not played (the game was over or the stage left)";
    return std::nullopt;
  }
  Frames(settleFrames);
  // The pieces only: the interface (buttons, header, the card itself) is left out, and put
  // back for the next stage.
  std::vector<SceneObject*> hidden;
  // Ends only because a deactivated canvas is no longer found by the search.
  while (Canvas* canvas = FindInLoadedScenes<Canvas>()) {
    hidden.push_back(&canvas->Object());
    canvas->Object().SetActive(false);
  }
  // Draws without running a frame, so the pieces stay exactly where the settling left them.
  renderer->Draw();
  Image image = renderer->Capture();
  for (SceneObject* object : hidden) object->SetActive(true);
  return image;
}

}  // namespace tw::art
