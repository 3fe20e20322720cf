#include "app/trace_writer.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/services/audio/se_clip_name.h"
#include "common/services/audio/se_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/game_state_handler.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/turn/input_router.h"
#include "game/turn/undo_event_handler.h"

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
  if (!model) return j;
  j["player"] = Cell(model->OriginalPlayerPos());
  j["partner"] = model->FusionedPlayerPos() ? Cell(*model->FusionedPlayerPos()) : Json(nullptr);
  return j;
}

const char* InputName(const GridPos& d) {
  if (d.x > 0) return "+x";
  if (d.x < 0) return "-x";
  if (d.z > 0) return "+z";
  return "-z";
}

}  // namespace

TraceWriter::~TraceWriter() {
  if (logSink >= 0) Log::RemoveSink(logSink);
}

void TraceWriter::Close() {
  if (logSink < 0) return;
  Log::RemoveSink(logSink);
  logSink = -1;
  Engine::I().GetScenes().SetActivatedListener({});
  subscriptions.clear();
  sounds.Dispose();
}

void TraceWriter::Write(const char* event, const std::string& fields) {
  const Time& time = Engine::I().GetTime();
  Json j;
  j["frame"] = time.FrameCount();
  j["time"] = std::round(time.UnscaledTimeSinceStart() * 1e4) / 1e4;
  j["event"] = event;
  Json line = j;
  if (!fields.empty()) line.update(Json::parse(fields));
  std::fputs((line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n").c_str(), out);
  std::fflush(out);
}

void TraceWriter::State() {
  Json j;
  j["state"] = GameStateHandler::StateName(GameStateHandler::Current());
  Write("state", j.dump());
}

void TraceWriter::Awake() {
  auto state = [this] { State(); };
  subscriptions.push_back(GameStateHandler::OnLoadEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnInitializeEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnPlayEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnClearEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnClearedEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnGameOverEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnRetryEvent().Subscribe(state));
  subscriptions.push_back(GameStateHandler::OnEndEvent().Subscribe(state));
  subscriptions.push_back(InputRouter::OnGameInput().Subscribe([this](const GridPos& d) {
    turnInput = d;
    turnStart = Body().dump();
  }));
  subscriptions.push_back(InputRouter::OnActionEnd().Subscribe([this] {
    // Also signalled on entering play; only an admitted move makes a turn.
    if (!turnInput) return;
    Json j = Body();
    j["input"] = InputName(*turnInput);
    j["moved"] = Body().dump() != turnStart;
    turnInput.reset();
    Write("turn", j.dump());
  }));
  subscriptions.push_back(UndoEventHandler::UndoPerformedObservable().Subscribe(
      [this] { Write("undo", Body().dump()); }));
  Engine::I().GetScenes().SetActivatedListener([this](const std::string& name) {
    Json j;
    j["name"] = name;
    Write("scene", j.dump());
  });
  logSink = Log::AddSink([this](const LogEntry& entry) {
    if (writingLog) return;
    writingLog = true;
    Json j;
    j["level"] = LogLevelName(entry.level);
    j["message"] = entry.message;
    Write("log", j.dump(-1, ' ', false, Json::error_handler_t::replace));
    writingLog = false;
  });
}

void TraceWriter::Update() {
  // The effects manager arrives with the first scene.
  if (sounds.Active()) return;
  if (SEManager* se = SEManager::I()) {
    sounds = se->OnPlayed().Subscribe([this](const SEClipName& name) {
      Json j;
      j["name"] = std::string(ToString(name));
      Write("se", j.dump());
    });
  }
}

}  // namespace tw
