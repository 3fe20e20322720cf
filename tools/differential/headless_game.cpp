/*
 * Boots the game scene on one stage at a time, feeds it moves and key taps, and reads the outcome
 * back from the game's models. Start wipes the engine and the process-wide hubs, installs a
 * catalogue holding just that stage and runs frames until play begins, so it has to come before
 * moves, undo, retry and reads. Read turns the models into a RuleState, and SceneFaults holds that
 * state against the objects drawn. The engine, models and managers are shared by the whole
 * process, so two HeadlessGame objects alive together would reset each other's game.
 */
#include "headless_game.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "app/game_content.h"
#include "app/program.h"
#include "common/kit/renderer_switch.h"
#include "common/services/prefs_list_manager.h"
#include "common/services/prefs_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/lift_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/flow/game_scene.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/model/fusion_model.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/player/player_block_controller.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw::differential {

namespace {

// Game seconds per frame: the limit of 600 frames below is 10 s of game time, 1200 is 20 s.
constexpr double STEP = 1.0 / 60.0;
const GridPos UP(0, 1, 0);

std::string Cell(const GridPos& p) {
  return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}

std::string Cell(const OptionalGridPos& p) {
  return p ? Cell(*p) : "none";
}

// One digit per flag in list order, so {true, false} gives "10"; an empty list gives "-" to keep
// its place in the text visible.
std::string Flags(const std::vector<bool>& flags) {
  std::string text;
  for (bool f : flags) text += f ? '1' : '0';
  return text.empty() ? "-" : text;
}

const char* StatusName(RuleState::Status status) {
  switch (status) {
    case RuleState::Status::Playing:
      return "playing";
    case RuleState::Status::Dead:
      return "dead";
    case RuleState::Status::Cleared:
      return "cleared";
    case RuleState::Status::Other:
      return "other";
  }
  return "?";
}

// The tolerance of a thousandth of a cell forgives rounding left by animated movement, while a
// cube stopped part way still fails.
bool Near(const glm::vec3& a, const GridPos& cell) {
  return glm::length(a - glm::vec3(cell)) < 1e-3f;
}

bool Shown(const RendererSwitch* mesh) {
  return mesh && mesh->IsOn() && mesh->Object().ActiveInHierarchy();
}

// The playing state alone is not enough, since an action may still be running in it.
bool InPlay() {
  return GameStateHandler::IsPlaying() && !InputRouter::IsActionDoing();
}

// Leaves the game state out on purpose: a turn may end in death or a clear, and waiting for InPlay
// would then run to the frame limit.
bool TurnEnded() {
  return !InputRouter::IsActionDoing();
}

// A block that fails the cast stays in the list as null, so index i here matches cuttersUp[i];
// callers have to test for null.
std::vector<CutterBlockController*> Cutters(const StageModel& stage) {
  std::vector<CutterBlockController*> list;
  for (ICutterBlock* c : stage.GetCutterBlocks()) {
    list.push_back(dynamic_cast<CutterBlockController*>(c));
  }
  return list;
}

// Other custom action blocks are skipped, so the entries are never null and index i matches
// liftsUsed[i].
std::vector<LiftBlockController*> Lifts(const StageModel& stage) {
  std::vector<LiftBlockController*> list;
  for (ICustomActionBlock* b : stage.GetCustomActionBlocks()) {
    if (auto* lift = dynamic_cast<LiftBlockController*>(b)) list.push_back(lift);
  }
  return list;
}

}  // namespace

// Reads like "player (1, 1, 0) partner none fusion block (3, 1, 0) cutters up 0 lifts used 1
// playing".
std::string Describe(const RuleState& s) {
  return fmt::format("player {} partner {} fusion block {} cutters up {} lifts used {} {}",
                     Cell(s.player), Cell(s.partner), Cell(s.fusionBlock), Flags(s.cuttersUp),
                     Flags(s.liftsUsed), StatusName(s.status));
}

HeadlessGame::HeadlessGame(std::filesystem::path dataDir) : dataDir(std::move(dataDir)) {
  // The game's own sound tables and texts, read once; each stage brings its catalogue.
  std::string error;
  if (std::optional<GameContent> shipped =
          GameContent::Load(GameContent::DefaultStagesFile(), error)) {
    content = std::move(*shipped);
  }
}

HeadlessGame::~HeadlessGame() {
  Engine::Reset();
  ForgetProcessState();
}

// Clears the static state that would otherwise carry one stage's undo records, preferences and
// results into the next. The caches are dropped along with the preference store, or they could
// still answer with old values.
void HeadlessGame::ForgetProcessState() {
  GameContent::SetCurrent(nullptr);
  GameStateHandler::ResetForTests();
  UndoManager::ClearRecords();
  ModelProvider::Clear();
  PreferenceStore::Discard();
  PrefsManager::ClearCache();
  PrefsListManager::ClearCache();
  ClearedStageIdList::DropCache();
  BestMoveCountRecord::DropCache();
}

void HeadlessGame::Frame() {
  Engine::I().Frame(STEP);
  ++frames;
}

// Tests before each frame, so a condition that already holds costs none, and once more after the
// last, so one met in frame number `limit` still counts.
bool HeadlessGame::FramesUntil(bool (*done)(), int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void HeadlessGame::Tap(Key key) {
  // The key goes down at the next frame's poll, and the game acts on it in that frame.
  Engine::I().GetInput().InjectKeyTap(key);
  Frame();
  Frame();
}

bool HeadlessGame::Start(const StageData& stage) {
  Engine::Reset();
  ForgetProcessState();
  frames = 0;
  SetDataDirectory(dataDir);
  AudioDevice::I().SetEnabled(false);

  StageCatalogueData data;
  data.stageDataGroups.push_back({stage.idSet.groupId, {stage}});
  data.stageColorGroups.push_back({stage.idSet.groupId, {StageColorData{.idSet = stage.idSet}}});
  StageCatalogue catalogue = StageCatalogue::FromData(std::move(data));
  // Works on a copy: stages and colours are replaced while the sound tables and texts stay, and
  // `content` remains as loaded for the next Start.
  auto current = std::make_shared<GameContent>(content);
  current->stages = catalogue.stages;
  current->colors = catalogue.colors;
  // Has to follow ForgetProcessState, which sets the current content to null, and precede the
  // scene change that plays the stage.
  GameContent::SetCurrent(current);
  RegisterScenes();
  GameScene::ChangeScene({stage.idSet});
  return FramesUntil(InPlay, 600);
}

bool HeadlessGame::Move(GridPos direction) {
  InputController::OnDebugMove(direction);
  // A move the router does not admit (the game is over) starts no turn.
  if (!InputRouter::IsActionDoing()) {
    Frame();
    return true;
  }
  return FramesUntil(TurnEnded, 1200);
}

bool HeadlessGame::Undo() {
  Tap(Key::Z);
  // There is no wait here: the undo has to be over within Tap's two frames. True says only that no
  // action is running, not that a step was taken back; UndoSteps tells that.
  return TurnEnded();
}

bool HeadlessGame::Retry() {
  Tap(Key::R);
  return FramesUntil(InPlay, 600);
}

std::vector<std::string> HeadlessGame::TakeErrors() {
  std::vector<std::string> errors;
  for (const LogEntry& e : log.Entries()) {
    if (e.level == LogLevel::Error) errors.push_back(e.message);
  }
  log.Clear();
  return errors;
}

int HeadlessGame::UndoSteps() const {
  return UndoManager::StepCount();
}

RuleState HeadlessGame::Read() const {
  RuleState s;
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  const FusionModel* fusion = ModelProvider::FusionModel();
  // Without its models the state is Other with default positions, which SceneFaults uses to stop
  // early.
  if (!player || !stage || !fusion) {
    s.status = RuleState::Status::Other;
    return s;
  }
  s.player = player->OriginalPlayerPos();
  s.partner = player->FusionedPlayerPos();
  // While fused, the block's cell is reported as `partner` alone, so the two fields are never both
  // set.
  if (fusion->OtherFusionableBlock() && !s.partner) s.fusionBlock = fusion->OtherFusionBlockPos();
  for (const CutterBlockController* c : Cutters(*stage))
    s.cuttersUp.push_back(c && c->IsCutterUp());
  for (const LiftBlockController* lift : Lifts(*stage)) {
    // Judged by where the platform stands in the grid: a lift at (2, 0, 1) is used when the block
    // at (2, 1, 1) is its own platform. A lift without a platform reads as unused.
    s.liftsUsed.push_back(lift->LiftedBlock() &&
                          stage->GetBlock(stage->GetPos(lift) + UP) == lift->LiftedBlock());
  }
  switch (GameStateHandler::Current()) {
    case GameStateHandler::GameState::Play:
      s.status = RuleState::Status::Playing;
      break;
    case GameStateHandler::GameState::GameOver:
      s.status = RuleState::Status::Dead;
      break;
    case GameStateHandler::GameState::Clear:
    case GameStateHandler::GameState::Cleared:
      s.status = RuleState::Status::Cleared;
      break;
    default:
      s.status = RuleState::Status::Other;
      break;
  }
  return s;
}

std::vector<std::string> HeadlessGame::SceneFaults() const {
  std::vector<std::string> faults;
  // Read reports Other when a model is missing, so the early return below also guards the
  // dereferences after it.
  const RuleState s = Read();
  // The clear animation moves the body on after the turn.
  if (s.status == RuleState::Status::Cleared || s.status == RuleState::Status::Other) {
    return faults;
  }
  const PlayerModel& player = *ModelProvider::PlayerModel();
  const StageModel& stage = *ModelProvider::StageModel();
  const bool dead = s.status == RuleState::Status::Dead;
  const bool fused = s.partner.has_value();

  auto* cube = dynamic_cast<PlayerBlockController*>(player.OriginalPlayer());
  if (!cube) {
    faults.push_back("no player cube");
    return faults;
  }
  if (!Near(cube->GetTransform().Position(), s.player)) {
    faults.push_back("player cube drawn away from " + Cell(s.player));
  }
  // Alive means mesh shown and kill effect off, dead means the reverse; either half being wrong is
  // a fault.
  if (Shown(cube->MeshRenderer()) == dead || cube->KillEffect()->ActiveSelf() != dead) {
    faults.push_back(dead ? "dead player cube still drawn" : "live player cube drawn dead");
  }
  if (cube->IsFusioned() != fused || cube->FusionEdge()->ActiveSelf() != (fused && !dead)) {
    faults.push_back("player cube's fusion look does not match the body");
  }
  if (auto* block = dynamic_cast<FusionBlockController*>(
          ModelProvider::FusionModel()->OtherFusionableBlock())) {
    // With neither cell known, the position check is skipped.
    const OptionalGridPos cell = fused ? s.partner : s.fusionBlock;
    if (cell && !Near(block->GetTransform().Position(), *cell)) {
      faults.push_back("fusion block drawn away from " + Cell(*cell));
    }
    // A body killed while fused and then split in the same turn (a spine and a cutter
    // together) leaves the cut-off block dead too, until the undo revives both.
    if (fused || !dead) {
      // Inside this guard an unfused block belongs to a living player, so only a dead, fused body
      // calls for the killed look.
      const bool killed = dead && fused;
      if (Shown(block->MeshRenderer()) == killed || block->KillEffect()->ActiveSelf() != killed) {
        faults.push_back(killed ? "dead partner still drawn" : "fusion block drawn dead");
      }
    }
    if (block->IsFusioned() != fused || block->FusionEdge()->ActiveSelf() != (fused && !dead)) {
      faults.push_back("fusion block's fusion look does not match the body");
    }
  }
  const std::vector<CutterBlockController*> cutters = Cutters(stage);
  for (size_t i = 0; i < cutters.size(); ++i) {
    const Transform* blade = cutters[i] ? cutters[i]->CutterMain() : nullptr;
    if (!blade) continue;
    const float y = s.cuttersUp[i] ? CutterBlockController::CUTTER_ACTIVE_POS_Y
                                   : CutterBlockController::CUTTER_DEFAULT_POS_Y;
    if (std::abs(blade->LocalPosition().y - y) > 1e-3f) {
      // The message names what is seen, the opposite of the rules: a cutter that is up by the
      // models is reported as drawn down.
      faults.push_back(fmt::format("cutter {} blade drawn {}", i, s.cuttersUp[i] ? "down" : "up"));
    }
  }
  const std::vector<LiftBlockController*> lifts = Lifts(stage);
  for (size_t i = 0; i < lifts.size(); ++i) {
    const LiftedBlockController* platform = lifts[i]->LiftedBlock();
    if (!platform) continue;
    const GridPos home = stage.GetPos(lifts[i]);
    const GridPos at = s.liftsUsed[i] ? home + UP : home;
    if (!Near(platform->GetTransform().Position(), at)) {
      faults.push_back(fmt::format("lift {} platform drawn away from {}", i, Cell(at)));
    }
    // The light is on until the lift is used, so equal values are the fault: used and still lit
    // reports "on".
    if (platform->IsLightOn() == s.liftsUsed[i]) {
      faults.push_back(fmt::format("lift {} light {}", i, s.liftsUsed[i] ? "on" : "off"));
    }
  }
  return faults;
}

}  // namespace tw::differential
