#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The record as one JSON object.
std::string ResumeRecordText(const ResumeRecord& record);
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
  // The same for a record already written as text (ResumeRecordText).
  static bool SaveText(const std::string& text, std::string* error = nullptr);
  // No file afterwards; false (with `error`) when one could not be removed.
  static bool Delete(std::string* error = nullptr);
};

}  // namespace tw
