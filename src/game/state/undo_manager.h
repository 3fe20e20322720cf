#pragma once

#include "engine/reactive/subject.h"
#include "game/state/undo_record.h"

namespace tw {

// The undo history, process-wide. The records added between two CompleteStep calls form one
// step; Undo reverses the newest closed step, its records newest first.
//
// A step is being recorded from BeginStep or its first AddRecord until CompleteStep. While
// one is, Undo refuses: reversing an older step under a running turn would complete the
// turn's tweens without their callbacks and leave it half done. The undo handler holds such
// an undo and applies it when StepClosedObservable fires.
class UndoManager {
 public:
  UndoManager() = delete;

  // Adds a record to the step under construction, opening one when none is.
  static void AddRecord(UndoAction action);
  // Opens a step before its first record, so that undos wait for it.
  static void BeginStep();
  // Closes the step under construction into the history; a step without records is dropped.
  static void CompleteStep();
  // Reverses the newest closed step after jumping every running tween to its end (without
  // callbacks). Returns whether a step was reversed: false with an empty history, while a
  // step is being recorded, and from inside another undo.
  static bool Undo();
  // At least one closed step exists; records of the open step do not count.
  static bool AnyRecord();
  static bool IsRecording();
  // A step's records are being run (what they publish sees the stage half undone).
  static bool IsUndoing();
  // The open step holds at least one record: the running turn has changed something.
  static bool HasOpenRecords();
  // Closed steps in the history.
  static int StepCount();
  // Drops the open step and the whole history.
  static void ClearRecords();

  // One signal after every change of the records.
  static Observable<Unit> ChangeRecordObservable();
  // One signal each time an open step is closed, after it has been closed.
  static Observable<Unit> StepClosedObservable();

 private:
  static void InitRecord();
};

}  // namespace tw
