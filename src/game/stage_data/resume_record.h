#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/preference_store.h"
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

// "resume.json" of the data folder, replaced as a whole on every save.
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
};

// The saves of one stage's play, after every turn and undo: the file's names are made when it
// is created (the stage is entered) and the text goes into buffers kept from save to save, so
// neither a save nor a delete allocates (once a record's moves fit the room reserved).
class ResumeRecordWriter {
 public:
  // Room for a history of this many moves before the buffers grow.
  static constexpr size_t RESERVED_MOVES = 1024;

  ResumeRecordWriter();

  // Writes the record unless the file holds it already. False (with `error`, when given)
  // when the file could not be written; the old one is then untouched.
  bool Save(const ResumeRecord& record, std::string* error = nullptr);
  // The file holds `record` already (it was read from there).
  void Holds(const ResumeRecord& record);
  // Something saved or held is in the file.
  bool HoldsAny() const { return !written.empty(); }
  // No file afterwards; false (with `error`) when one could not be removed.
  bool Delete(std::string* error = nullptr);

 private:
  AtomicFile file;
  std::string text;
  // The text in the file, so an unchanged record is not written again; empty for none.
  std::string written;
};

}  // namespace tw
