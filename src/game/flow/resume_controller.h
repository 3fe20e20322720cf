#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/input_type.h"
#include "game/stage_data/resume_record.h"

namespace tw {

class StageDataHolder;
struct StageData;

// Keeps the stage in play alive across the game being closed or killed. After every turn
// and undo it saves the stage and the moves of its undo history (ResumeRecordFile, written
// off the game's thread; a stage entered or left, and the end, wait for it); entering
// that stage again plays the normal start and, when play begins, plays those moves again at
// once, without animations, sounds or vibration, so the position and the whole undo history
// come back. Retry, a clear or entering another stage discards the record; a record that
// does not fit the stage it names is dropped with a log line and never applied in part.
class ResumeController : public Component {
 public:
  explicit ResumeController(std::shared_ptr<StageDataHolder> stageDataHolder)
      : stageDataHolder(std::move(stageDataHolder)) {}

  // A record's moves are being played again (turn listeners may want to stay quiet).
  static bool IsRestoring();
  // One signal per record restored, with the number of moves played again.
  static Observable<int> OnRestored();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLoad(const IdSet& id);
  void OnInitialize(const StageData& stageData);
  void OnPlay();
  // After a turn or an undo: the record follows the undo history.
  void Record();
  // The moves follow the undo history's steps; false when they cannot.
  bool FollowHistory();
  void Restore(const ResumeRecord& record);
  // The record file goes; `why` is logged unless empty.
  void Discard(const std::string& why, bool warn);
  // Logs a save or delete the writer could not do, once a stage.
  void ReportFailure();

  std::shared_ptr<StageDataHolder> stageDataHolder;
  std::optional<IdSet> stage;
  // Read when the stage is entered, checked when it is built, restored when play begins.
  std::optional<ResumeRecord> pending;
  // What the next save writes; its moves follow the undo history's, oldest first, in room
  // kept from turn to turn.
  ResumeRecord current;
  std::optional<InputType> lastInput;
  // Made when a stage is first entered, on the data folder of then (again when it changed).
  std::optional<ResumeRecordWriter> writer;
  // The history went out of step with the moves: nothing is recorded until the next stage.
  bool outOfStep = false;
  bool saveFailureReported = false;
};

}  // namespace tw
