#include "game/state/undo_manager.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "game/state/undo_record.h"

namespace tw {

namespace {

using Step = std::vector<UndoRecord>;  // newest at the back

struct History {
  std::vector<Step> undoRecords;    // closed steps, newest at the back
  std::optional<Step> undoActions;  // the step under construction
  bool undoing = false;
  Subject<Unit> onChangeRecord;
  Subject<Unit> onStepClosed;
};

History& H() {
  static History history;
  return history;
}

}  // namespace

void UndoManager::AddRecord(std::function<void()> action) {
  History& h = H();
  if (!h.undoActions) h.undoActions.emplace();
  h.undoActions->emplace_back(std::move(action));
  h.onChangeRecord.OnNext();
}

void UndoManager::BeginStep() {
  History& h = H();
  if (!h.undoActions) h.undoActions.emplace();
}

void UndoManager::CompleteStep() {
  History& h = H();
  if (!h.undoActions) return;
  if (h.undoActions->empty()) {
    // Opened, but the turn changed nothing: no step, no change signal.
    h.undoActions.reset();
  } else {
    h.undoRecords.push_back(std::move(*h.undoActions));
    InitRecord();
  }
  h.onStepClosed.OnNext();
}

bool UndoManager::Undo() {
  History& h = H();
  if (!AnyRecord() || IsRecording() || h.undoing) return false;
  h.undoing = true;
  // Endless tweens (ambient loops) have no end and keep playing.
  Engine::I().GetTweens().CompleteAll();
  Step step = std::move(h.undoRecords.back());
  h.undoRecords.pop_back();
  while (!step.empty()) {
    UndoRecord record = std::move(step.back());
    step.pop_back();
    if (record.Action()) record.Action()();
  }
  h.undoing = false;
  h.onChangeRecord.OnNext();
  return true;
}

bool UndoManager::AnyRecord() {
  return !H().undoRecords.empty();
}

bool UndoManager::IsRecording() {
  return H().undoActions.has_value();
}

int UndoManager::StepCount() {
  return static_cast<int>(H().undoRecords.size());
}

void UndoManager::ClearRecords() {
  InitRecord();
  H().undoRecords.clear();
  H().onChangeRecord.OnNext();
}

void UndoManager::InitRecord() {
  H().undoActions.reset();
  H().onChangeRecord.OnNext();
}

Observable<Unit> UndoManager::ChangeRecordObservable() {
  return H().onChangeRecord.AsObservable();
}

Observable<Unit> UndoManager::StepClosedObservable() {
  return H().onStepClosed.AsObservable();
}

}  // namespace tw
