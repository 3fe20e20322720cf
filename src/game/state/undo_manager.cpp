#include "game/state/undo_manager.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "game/state/undo_record.h"

namespace tw {

namespace {

// Room for a long game's history before the buffers grow.
constexpr size_t RESERVED_RECORDS = 2048;
constexpr size_t RESERVED_STEPS = 512;

// Every record in one buffer, oldest first: the closed steps in order, then the step under
// construction. A step's records run from its start to the next step's start.
struct History {
  History() {
    records.reserve(RESERVED_RECORDS);
    stepStarts.reserve(RESERVED_STEPS);
    reversing.reserve(RESERVED_RECORDS / 8);
  }
  std::vector<UndoRecord> records;
  std::vector<size_t> stepStarts;       // closed steps, oldest first
  std::optional<size_t> openStepStart;  // the step under construction
  std::vector<UndoRecord> reversing;    // the step Undo is reversing
  bool undoing = false;
  Subject<Unit> onChangeRecord;
  Subject<Unit> onStepClosed;
};

History& H() {
  static History history;
  return history;
}

}  // namespace

void UndoManager::AddRecord(UndoAction action) {
  History& h = H();
  if (!h.openStepStart) h.openStepStart = h.records.size();
  h.records.emplace_back(std::move(action));
  h.onChangeRecord.OnNext();
}

void UndoManager::BeginStep() {
  History& h = H();
  if (!h.openStepStart) h.openStepStart = h.records.size();
}

void UndoManager::CompleteStep() {
  History& h = H();
  if (!h.openStepStart) return;
  if (*h.openStepStart == h.records.size()) {
    // Opened, but the turn changed nothing: no step, no change signal.
    h.openStepStart.reset();
  } else {
    h.stepStarts.push_back(*h.openStepStart);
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
  // Taken out of the history first: a reversal may record again.
  const auto first = h.records.begin() + static_cast<std::ptrdiff_t>(h.stepStarts.back());
  h.stepStarts.pop_back();
  h.reversing.clear();
  std::move(first, h.records.end(), std::back_inserter(h.reversing));
  h.records.erase(first, h.records.end());
  while (!h.reversing.empty()) {
    UndoRecord record = std::move(h.reversing.back());
    h.reversing.pop_back();
    if (record.Action()) record.Action()();
  }
  h.undoing = false;
  h.onChangeRecord.OnNext();
  return true;
}

bool UndoManager::AnyRecord() {
  return !H().stepStarts.empty();
}

bool UndoManager::IsRecording() {
  return H().openStepStart.has_value();
}

bool UndoManager::IsUndoing() {
  return H().undoing;
}

bool UndoManager::HasOpenRecords() {
  const History& h = H();
  return h.openStepStart && *h.openStepStart < h.records.size();
}

int UndoManager::StepCount() {
  return static_cast<int>(H().stepStarts.size());
}

void UndoManager::ClearRecords() {
  InitRecord();
  H().stepStarts.clear();
  H().records.clear();
  H().onChangeRecord.OnNext();
}

void UndoManager::InitRecord() {
  History& h = H();
  // The open step's records go with it; a closed step's stay in the history.
  if (h.openStepStart && (h.stepStarts.empty() || *h.openStepStart > h.stepStarts.back())) {
    h.records.erase(h.records.begin() + static_cast<std::ptrdiff_t>(*h.openStepStart),
                    h.records.end());
  }
  h.openStepStart.reset();
  h.onChangeRecord.OnNext();
}

Observable<Unit> UndoManager::ChangeRecordObservable() {
  return H().onChangeRecord.AsObservable();
}

Observable<Unit> UndoManager::StepClosedObservable() {
  return H().onStepClosed.AsObservable();
}

}  // namespace tw
