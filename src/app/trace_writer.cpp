/*
 * Turns game events into lines of JSON on the output stream. Awake writes the start line and
 * subscribes to the event sources; each handler fills in its own fields and passes them to Write,
 * which adds the clocks and flushes. Update polls for two things that may come later than their
 * trigger: the select scene's argument and the sound manager. A turn spans two events, as the
 * input stores the direction and the body, and the end of the action compares the new body with
 * them.
 */
#include "app/trace_writer.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/kit/view_events.h"
#include "common/services/audio/se_clip_name.h"
#include "common/services/audio/se_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/development_mode.h"
#include "engine/platform/system_language.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/hint_controller.h"
#include "game/flow/resume_controller.h"
#include "game/input/input_router.h"
#include "game/input/undo_event_handler.h"
#include "game/model/direction.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/state/game_state_handler.h"
#include "game/state/move_count.h"
#include "game/state/undo_manager.h"
#include "select/select_scene.h"
#include "select/stage_select_choice_handler.h"

namespace tw {

namespace {

using Json = nlohmann::json;

Json Cell(const GridPos& p) {
  return Json::array({p.x, p.y, p.z});
}

// "player" and "partner" of the body as the model has it now.
Json Body() {
  Json j = Json::object();
  const PlayerModel* model = ModelProvider::PlayerModel();
  // Without a model the object stays empty, so the line lacks both keys; a null partner means
  // there is a model but no fused position.
  if (!model) return j;
  j["player"] = Cell(model->OriginalPlayerPos());
  j["partner"] = model->FusionedPlayerPos() ? Cell(*model->FusionedPlayerPos()) : Json(nullptr);
  return j;
}

// x is tested before z, so this relies on a direction along one axis: (0, 0, 1) gives "+z", but
// (1, 0, 1) would give "+x", and a zero direction ends as "-z".
const char* InputName(const GridPos& d) {
  if (d.x > 0) return "+x";
  if (d.x < 0) return "-x";
  if (d.z > 0) return "+z";
  return "-z";
}

// Seconds to a tenth of a millisecond: enough to read frames by, and the same text on
// every run.
double Rounded(double seconds) {
  // For example 1.23456 becomes 12345.6, rounds to 12346 and returns 1.2346.
  return std::round(seconds * 1e4) / 1e4;
}

// As --stage takes it: the sub-stage as a number, so every stage has its own name.
std::string StageName(const IdSet& id) {
  // Sub-stage 0 is left out: 1, 2, 0 gives "1-2", while 1, 2, 1 gives "1-2-1".
  if (id.subStageId == 0) return fmt::format("{}-{}", id.groupId, id.stageId);
  return fmt::format("{}-{}-{}", id.groupId, id.stageId, id.subStageId);
}

}  // namespace

TraceWriter::~TraceWriter() {
  // The sink holds a plain pointer to this object, so it must not outlive it. After Close the id
  // is -1 and nothing is removed twice.
  if (logSink >= 0) Log::RemoveSink(logSink);
}

void TraceWriter::Close() {
  // A negative id means Awake has not run or Close already has, so a repeated call does nothing.
  if (logSink < 0) return;
  Log::RemoveSink(logSink);
  logSink = -1;
  Engine::I().GetScenes().SetActivatedListener({});
  subscriptions.clear();
  sounds.Dispose();
}

void TraceWriter::Write(const char* event, Json fields) {
  const Time& time = Engine::I().GetTime();
  Json line;
  line["frame"] = time.FrameCount();
  line["time"] = Rounded(time.UnscaledTimeSinceStart());
  line["gameTime"] = Rounded(time.TimeSinceStart());
  line["timeScale"] = Rounded(time.TimeScale());
  line["event"] = event;
  // update overwrites equal keys, so an event's fields must not reuse the five names set above.
  if (fields.is_object()) line.update(fields);
  // Messages are ours or the stages', but a broken byte must not end the trace.
  std::fputs((line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n").c_str(), out);
  // Flushed per line, so what was written is still there if the run ends abruptly.
  std::fflush(out);
}

void TraceWriter::WriteSelect() {
  const SelectScene* select = SelectScene::SceneBaseInScene();
  if (!select || !select->StartedWith()) return;
  // Cleared only once the argument is there: until then Update tries again each frame, and
  // afterwards the scene gets no second line.
  selectPending = false;
  const SelectScene::Argument& argument = *select->StartedWith();
  Json j;
  j["groupView"] = argument.IsGroupView;
  j["target"] = argument.TargetIdSet ? Json(StageName(*argument.TargetIdSet)) : Json(nullptr);
  Json unlocked = Json::array();
  for (const IdSet& id : argument.UnlockIdSets) unlocked.push_back(StageName(id));
  j["unlocked"] = std::move(unlocked);
  Write("select", std::move(j));
}

void TraceWriter::WriteMoveCount() {
  const int count = CurrentMoveCount();
  // Several handlers may report the same count. The stored value starts at 0, so a first count of
  // 0 writes nothing.
  if (count == moveCount) return;
  moveCount = count;
  Json j;
  j["count"] = count;
  Write("moves", std::move(j));
}

// The start line is written before anything is subscribed, so no other event can come ahead of it.
void TraceWriter::Awake() {
  {
    // How the run sees its surroundings (--dev, --lang), before anything happens.
    Json j;
    j["dev"] = IsDevelopmentMode();
    j["systemLanguage"] = SystemLanguage();
    Write("start", std::move(j));
  }
  // One handler serves all eight state streams. It does not know which one fired and asks for the
  // current state, so the state must already have changed when the event is sent.
  auto state = [this] {
    Json j;
    j["state"] = GameStateHandler::StateName(GameStateHandler::Current());
    Write("state", std::move(j));
  };
  subscriptions.push_back(GameStateHandler::OnLoadEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnInitializeEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnPlayEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnClearEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnClearedEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnGameOverEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnRetryEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnEndEvent().Subscribe(state));
  subscriptions.push_back(InputRouter::OnGameInput().Subscribe([this](const GridPos& d) {
    // The turns of a restored record were traced when they were played.
    if (ResumeController::IsRestoring()) return;
    // The body is kept as text from before the move, so this must run before the model changes.
    turnInput = d;
    turnStart = Body().dump();
  }));
  subscriptions.push_back(InputRouter::OnActionEnd().Subscribe([this] {
    // Also signalled on entering play; only an admitted move makes a turn.
    if (!turnInput) return;
    // The comparison needs the body alone, before other keys join it. C++17 evaluates the right
    // side of an assignment first, so the dump below is taken before "moved" is inserted.
    Json j = Body();
    // Every tip changes a cube's x or z, so an unchanged body is a refused move.
    j["moved"] = j.dump() != turnStart;
    j["input"] = InputName(*turnInput);
    // Without this, an action end that follows no input would write the old turn again.
    turnInput.reset();
    Write("turn", std::move(j));
  }));
  subscriptions.push_back(
      UndoEventHandler::UndoPerformedObservable().Subscribe([this] { Write("undo", Body()); }));
  subscriptions.push_back(ResumeController::OnRestored().Subscribe([this](const int& moves) {
    Json j = Body();
    j["moves"] = moves;
    Write("resume", std::move(j));
    WriteMoveCount();
  }));
  subscriptions.push_back(UndoManager::ChangeRecordObservable().Subscribe([this] {
    // A restore tells its count once, after its resume line.
    if (!ResumeController::IsRestoring()) WriteMoveCount();
  }));
  subscriptions.push_back(BestMoveCountRecord::RecordedObservable().Subscribe(
      [this](const BestMoveCountRecord::Recorded& r) {
        Json j;
        j["stage"] = StageName(r.idSet);
        j["moves"] = r.moves;
        Write("best", std::move(j));
      }));
  subscriptions.push_back(HintController::OnHint().Subscribe([this](const Hint& hint) {
    Json j;
    if (hint.kind == Hint::Kind::Move) {
      j["move"] = InputName(Direction::FromInputType(hint.move));
    } else {
      j["move"] = nullptr;
      // Only a stuck hint carries undos; the remaining kinds give a null move with stuck false.
      j["stuck"] = hint.kind == Hint::Kind::Stuck;
      if (hint.kind == Hint::Kind::Stuck) j["undos"] = hint.undos;
    }
    Write("hint", std::move(j));
  }));
  subscriptions.push_back(ViewEvents::OnChange().Subscribe([this](const ViewEvents::Change& c) {
    Json j;
    j["name"] = c.name;
    j["shown"] = c.shown;
    Write("view", std::move(j));
  }));
  subscriptions.push_back(StageSelectChoiceHandler::OnChooseGroup().Subscribe([this](const int& g) {
    Json j;
    j["group"] = g;
    Write("choose", std::move(j));
  }));
  subscriptions.push_back(
      StageSelectChoiceHandler::OnChooseStage().Subscribe([this](const IdSet& id) {
        Json j;
        j["stage"] = StageName(id);
        Write("choose", std::move(j));
      }));
  // The listener is held by the scene manager, so it keeps a Ref and tests it instead of trusting
  // a plain pointer.
  Engine::I().GetScenes().SetActivatedListener(
      [self = Ref<TraceWriter>(this)](const std::string& name) {
        if (!self) return;
        // A scene left mid-turn never ends that turn.
        self->turnInput.reset();
        Json j;
        j["name"] = name;
        self->Write("scene", std::move(j));
        // Assigned on every activation, so moving on to another scene also cancels a wait that was
        // never met.
        self->selectPending = name == SelectScene::SceneName();
      });
  logSink = Log::AddSink([this](const LogEntry& entry) {
    // A message logged while Write runs would come back here and recurse; it is dropped from the
    // trace instead.
    if (writingLog) return;
    writingLog = true;
    Json j;
    j["level"] = LogLevelName(entry.level);
    j["message"] = entry.message;
    if (!entry.where.empty()) j["where"] = entry.where;
    Write("log", std::move(j));
    writingLog = false;
  });
}

void TraceWriter::Update() {
  // This must stay above the early return, which is taken on every frame once the sounds are
  // subscribed.
  if (selectPending) WriteSelect();
  // The effects manager arrives with the first scene.
  if (sounds.Active()) return;
  if (SEManager* se = SEManager::I()) {
    sounds = se->OnPlayed().Subscribe([this](const SEClipName& name) {
      Json j;
      j["name"] = std::string(ToString(name));
      Write("se", std::move(j));
    });
  }
}

}  // namespace tw
