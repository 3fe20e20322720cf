#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/background_file_writer.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/input_type.h"

namespace tw {

// The stage being played and how it got where it is: the moves of the undo history, oldest
// first (an undone move is not in it), and what they left, so that a start can tell a record
// that no longer fits its stage.
struct ResumeRecord {
  IdSet stage;
  std::vector<InputType> moves;
  GridPos player{0};
  OptionalGridPos partner;
  // The last move lost the stage (fell out or was killed).
  bool gameOver = false;

  bool operator==(const ResumeRecord&) const = default;
};

// The record as one JSON object and a newline.
std::string ResumeRecordText(const ResumeRecord& record);
// The same text into `out`, replacing what it held; nothing is allocated while `out` has
// the room (ResumeRecordTextSize).
void WriteResumeRecordText(const ResumeRecord& record, std::string& out);
// Room for the text of a record of `moves` moves.
size_t ResumeRecordTextSize(size_t moves);
// Nothing, with `error` naming what is wrong, for a text that is not a whole record.
std::optional<ResumeRecord> ParseResumeRecord(std::string_view text, std::string& error);

// "resume.json" of the data folder, replaced as a whole on every save. What these read or
// write comes after every save or delete a live ResumeRecordWriter was asked for, as if
// those had been written at once.
class ResumeRecordFile {
 public:
  static constexpr const char* FILE_NAME = "resume.json";
  // Larger files are not read: a record of thousands of moves stays far below.
  static constexpr std::uintmax_t MAX_FILE_SIZE = 1024u * 1024u;

  static std::filesystem::path Path();

  enum class ReadState { Missing, Read, Broken };
  struct Read {
    ReadState state = ReadState::Missing;
    std::optional<ResumeRecord> record;  // when Read
    std::string error;                   // when Broken: what is wrong
  };
  static Read Load();
  // False (with `error`) when the file could not be written; the old one is then untouched.
  static bool Save(const ResumeRecord& record, std::string* error = nullptr);
  // No file afterwards; false (with `error`) when one could not be removed.
  static bool Delete(std::string* error = nullptr);
  // Waits until every live writer's saves and deletes are on the disk.
  static void Flush();
  // The temporaries of saves killed half way, left by earlier runs (AtomicFile's); at start.
  static void RemoveLeftTemporaries();
};

// The saves of one stage's play, after every turn and undo, written by a thread of its own
// (BackgroundFileWriter): a save or delete never waits for the disk, the newest wins, and
// quitting (the writer's end) finishes what was asked. The text goes into buffers kept from
// save to save, so neither allocates (once a record's moves fit the room reserved).
class ResumeRecordWriter {
 public:
  // Room for a history of this many moves before the buffers grow.
  static constexpr size_t RESERVED_MOVES = 1024;

  ResumeRecordWriter();
  ~ResumeRecordWriter();
  ResumeRecordWriter(const ResumeRecordWriter&) = delete;
  ResumeRecordWriter& operator=(const ResumeRecordWriter&) = delete;

  // Writes the record unless the file holds it already (or is about to).
  void Save(const ResumeRecord& record);
  // No file afterwards, whatever was asked before.
  void Delete();
  // What the file holds, as just read from there: `record`, or nothing.
  void Holds(const ResumeRecord& record);
  void HoldsNothing();
  // The file holds a record, or may after a failure.
  bool HoldsAny() const { return !known || !written.empty(); }
  // Waits until the file is as the last save or delete left it.
  void Flush();
  // True, with `error` saying why, when a save or delete failed since the last call; the file
  // then holds what it held before that one, and the next save writes whatever it is given.
  bool TakeFailure(std::string& error);
  const std::string& Path() const { return file.Path(); }

 private:
  BackgroundFileWriter file;
  std::string text;
  // The text the file holds once the writer is done, so an unchanged record is not written
  // again; empty for none; not to be trusted after a failure (`known`).
  std::string written;
  bool known = true;
};

}  // namespace tw
