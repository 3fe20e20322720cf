#include "game/flow/resume_controller.h"

#include <fmt/format.h>

#include "common/services/feedback_silence.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/model/direction.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/resume_record_fit.h"
#include "game/stage_data/stage_data.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

// Rounds of finishing tweens one replayed turn may take; a turn needs a handful.
constexpr int MAX_ROUNDS_PER_TURN = 1000;

bool& Restoring() {
  static bool restoring = false;
  return restoring;
}

Subject<int>& RestoredSubject() {
  static Subject<int> subject;
  return subject;
}

std::optional<InputType> InputOf(const GridPos& direction) {
  for (int i = 0; i < 4; ++i) {
    if (Direction::FromInputIndex(i) == direction) return InputTypeFromInt(i);
  }
  return std::nullopt;
}

bool InPlayOrLost() {
  return GameStateHandler::IsPlayingOrGameOver();
}

}  // namespace

bool ResumeController::IsRestoring() {
  return Restoring();
}

Observable<int> ResumeController::OnRestored() {
  return RestoredSubject().AsObservable();
}

void ResumeController::Awake() {
  GameStateHandler::OnLoadEvent().Subscribe([this](const IdSet& id) { OnLoad(id); }).AddTo(*this);
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& stageData) { OnInitialize(stageData); })
      .AddTo(*this);
  GameStateHandler::OnPlayEvent().Subscribe([this] { OnPlay(); }).AddTo(*this);
  GameStateHandler::OnRetryEvent()
      .Subscribe([this] {
        current.moves.clear();
        Discard("", false);
      })
      .AddTo(*this);
  GameStateHandler::OnClearEvent().Subscribe([this] { Discard("", false); }).AddTo(*this);
  InputRouter::OnGameInput()
      .Subscribe([this](const GridPos& direction) { lastInput = InputOf(direction); })
      .AddTo(*this);
  // Saved the moment a turn's step closes or an undo has run, before anyone hears of it.
  UndoManager::StepClosedObservable().Subscribe([this] { Record(); }).AddTo(*this);
  UndoManager::ChangeRecordObservable().Subscribe([this] { Record(); }).AddTo(*this);
}

void ResumeController::OnDestroy() {
  // Leaving the game (or the program) finishes what was asked before the file is read again.
  if (!writer) return;
  writer->Flush();
  ReportFailure();
}

void ResumeController::OnLoad(const IdSet& id) {
  const std::string file = ResumeRecordFile::Path().string();
  if (writer) {
    writer->Flush();
    ReportFailure();
  }
  // One writer (and its thread) for the whole visit, unless the data folder changed.
  if (!writer || writer->Path() != file) writer.emplace();
  stage = id;
  pending.reset();
  current.moves.clear();
  current.moves.reserve(ResumeRecordWriter::RESERVED_MOVES);
  lastInput.reset();
  outOfStep = false;
  saveFailureReported = false;
  ResumeRecordFile::Read read = ResumeRecordFile::Load();
  switch (read.state) {
    case ResumeRecordFile::ReadState::Missing:
      writer->HoldsNothing();
      return;
    case ResumeRecordFile::ReadState::Broken:
      Discard(fmt::format("the resume record {} is dropped: {}", file, read.error), true);
      return;
    case ResumeRecordFile::ReadState::Read:
      writer->Holds(*read.record);
      break;
  }
  const IdSet recorded = read.record->stage;
  if (!stageDataHolder || !stageDataHolder->GetStageData(recorded)) {
    Discard(fmt::format("the resume record {} is dropped: stage {} is not in the catalogue", file,
                        recorded.ToString()),
            true);
    return;
  }
  if (recorded != id) {
    Discard(fmt::format("the resume record of stage {} is dropped: stage {} is entered",
                        recorded.ToString(), id.ToString()),
            false);
    return;
  }
  pending = std::move(read.record);
}

void ResumeController::OnInitialize(const StageData& stageData) {
  if (!pending) return;
  if (std::optional<std::string> misfit = ResumeRecordMisfit(*pending, stageData)) {
    pending.reset();
    Discard(fmt::format("the resume record of stage {} is dropped: {}", stageData.idSet.ToString(),
                        *misfit),
            true);
  }
}

void ResumeController::OnPlay() {
  if (!pending) return;
  const ResumeRecord record = std::move(*pending);
  pending.reset();
  Restore(record);
}

void ResumeController::Restore(const ResumeRecord& record) {
  std::string failure;
  Restoring() = true;
  {
    const FeedbackSilence quiet;
    TweenManager& tweens = Engine::I().GetTweens();
    // Only what the replayed turns start is hurried; the rest of the scene plays on.
    const uint64_t mark = tweens.AddedCount();
    for (size_t i = 0; i < record.moves.size() && failure.empty(); ++i) {
      const std::string which = fmt::format("move {} ({})", i + 1, InputTypeName(record.moves[i]));
      if (!GameStateHandler::IsPlaying() || InputRouter::IsActionDoing()) {
        failure = which + " finds the game not ready for a move";
        break;
      }
      InputController::OnDebugMove(Direction::FromInputType(record.moves[i]));
      for (int round = 0; InputRouter::IsActionDoing(); ++round) {
        if (round >= MAX_ROUNDS_PER_TURN || tweens.CompleteAddedSince(mark) == 0) {
          failure = which + " does not finish";
          break;
        }
      }
      if (failure.empty() && UndoManager::StepCount() != static_cast<int>(i + 1)) {
        failure = which + " is refused";
      }
    }
    // What the last turn set off (the lost message, say) stands as it ends.
    if (failure.empty()) tweens.CompleteAddedSince(mark);
  }
  Restoring() = false;
  const PlayerModel* player = ModelProvider::PlayerModel();
  const bool lost = GameStateHandler::Current() == GameStateHandler::GameState::GameOver;
  if (failure.empty() && (!player || player->OriginalPlayerPos() != record.player ||
                          player->FusionedPlayerPos() != record.partner ||
                          lost != record.gameOver || !InPlayOrLost())) {
    failure = "the game ends elsewhere than the record";
  }
  if (!failure.empty()) {
    // Half a record is never left standing: the stage starts again from its beginning.
    Discard(fmt::format("the resume record of stage {} is dropped: {}", record.stage.ToString(),
                        failure),
            true);
    current.moves.clear();
    GameStateHandler::OnRetry();
    return;
  }
  current.moves = record.moves;
  RestoredSubject().OnNext(static_cast<int>(current.moves.size()));
}

bool ResumeController::FollowHistory() {
  std::vector<InputType>& moves = current.moves;
  const auto steps = static_cast<size_t>(UndoManager::StepCount());
  if (steps < moves.size()) {
    moves.resize(steps);
  } else if (steps == moves.size() + 1 && lastInput) {
    moves.push_back(*lastInput);
    lastInput.reset();
  } else if (steps != moves.size()) {
    return false;
  }
  return true;
}

void ResumeController::Record() {
  // Mid-turn and mid-undo the models are half way; a change signal also comes then.
  if (IsRestoring() || UndoManager::IsUndoing() || UndoManager::IsRecording() || pending ||
      outOfStep || !stage || !writer || !InPlayOrLost()) {
    return;
  }
  if (!FollowHistory()) {
    outOfStep = true;
    Discard(fmt::format("the resume record of stage {} is dropped: the undo history holds {} "
                        "steps for {} moves",
                        stage->ToString(), UndoManager::StepCount(), current.moves.size()),
            true);
    return;
  }
  if (current.moves.empty()) {
    // Back at the start: nothing to resume.
    if (writer->HoldsAny()) Discard("", false);
    return;
  }
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) return;
  current.stage = *stage;
  current.player = player->OriginalPlayerPos();
  current.partner = player->FusionedPlayerPos();
  current.gameOver = GameStateHandler::Current() == GameStateHandler::GameState::GameOver;
  writer->Save(current);
  ReportFailure();
}

void ResumeController::Discard(const std::string& why, bool warn) {
  if (!why.empty()) {
    if (warn) {
      Log::Warning(why);
    } else {
      Log::Info(why);
    }
  }
  if (writer) {
    writer->Delete();
    ReportFailure();
    return;
  }
  std::string error;
  if (!ResumeRecordFile::Delete(&error)) Log::Error(error);
}

void ResumeController::ReportFailure() {
  // Known once the writer has tried: at a later save, at the latest when the stage is left.
  std::string error;
  if (!writer->TakeFailure(error) || saveFailureReported) return;
  // Said once a stage: a folder that cannot be written stays so turn after turn.
  saveFailureReported = true;
  Log::Error("the resume record is not up to date: " + error);
}

}  // namespace tw
