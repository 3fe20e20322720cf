/*
 * Turns a record of play into one line of JSON and back, and keeps that line in a file. Reading
 * parses the text and checks it member by member; the first problem throws, and ParseResumeRecord
 * turns the exception into an error text. There are two ways to the disk: ResumeRecordFile reads
 * and writes directly, while a ResumeRecordWriter hands its text to a background writer. Writers
 * enter themselves in a shared list under a mutex, and the direct calls that load, save or delete
 * first flush that list, so they see the outcome of earlier background requests.
 */
#include "game/stage_data/resume_record.h"

#include <charconv>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/services/data_file.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"

namespace tw {

namespace {

using Json = nlohmann::json;

constexpr const char* FORMAT_NAME = "tumbleweld-resume";
constexpr int FORMAT_VERSION = 1;
// "-2147483648"
constexpr size_t INT32_CHARS = 11;

const Json& Member(const Json& root, const char* name) {
  auto it = root.find(name);
  if (it == root.end()) throw std::runtime_error(std::string("no \"") + name + "\"");
  return *it;
}

// Refuses fractions, even 3.0, which the library stores as a floating-point number. 2147483647
// passes and 2147483648 throws. `what` begins the message, so it has to name the member.
int32_t Int32(const Json& value, const std::string& what) {
  if (!value.is_number_integer()) throw std::runtime_error(what + " is not a whole number");
  // Unsigned JSON numbers above INT64_MAX read as negative through get<int64_t>.
  if (value.is_number_unsigned() &&
      value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    throw std::runtime_error(what + " is out of range");
  }
  const int64_t n = value.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    throw std::runtime_error(what + " is out of range");
  }
  return static_cast<int32_t>(n);
}

GridPos Cell(const Json& value, const std::string& what) {
  if (!value.is_array() || value.size() != 3) {
    throw std::runtime_error(what + " is not a cell [x, y, z]");
  }
  return GridPos(Int32(value[0], what), Int32(value[1], what), Int32(value[2], what));
}

// Format and version are checked before the rest, so a foreign file is refused for what it is and
// not for some member it lacks. Members with other names are ignored.
ResumeRecord FromJson(const Json& root) {
  if (!root.is_object()) throw std::runtime_error("not a JSON object");
  const Json& format = Member(root, "format");
  if (!format.is_string() || format.get<std::string>() != FORMAT_NAME) {
    throw std::runtime_error(std::string("\"format\" is not \"") + FORMAT_NAME + "\"");
  }
  if (Int32(Member(root, "version"), "\"version\"") != FORMAT_VERSION) {
    throw std::runtime_error("\"version\" is not " + std::to_string(FORMAT_VERSION));
  }
  ResumeRecord record;
  const Json& stage = Member(root, "stage");
  if (!stage.is_object()) throw std::runtime_error("\"stage\" is not an object");
  record.stage.groupId = Int32(Member(stage, "groupId"), "\"stage\".groupId");
  record.stage.stageId = Int32(Member(stage, "stageId"), "\"stage\".stageId");
  record.stage.subStageId = Int32(Member(stage, "subStageId"), "\"stage\".subStageId");
  const Json& moves = Member(root, "moves");
  if (!moves.is_array()) throw std::runtime_error("\"moves\" is not a list");
  record.moves.reserve(moves.size());
  for (size_t i = 0; i < moves.size(); ++i) {
    // Messages count moves from 1: a bad entry at index 0 is reported as "move 1".
    const std::string what = "move " + std::to_string(i + 1);
    const std::optional<InputType> input = InputTypeFromInt(Int32(moves[i], what));
    if (!input) throw std::runtime_error(what + " is not a move (0 to 3)");
    record.moves.push_back(*input);
  }
  record.player = Cell(Member(root, "player"), "\"player\"");
  // The member has to be there even without a partner: null means none, while a missing one
  // throws.
  if (const Json& partner = Member(root, "partner"); !partner.is_null()) {
    record.partner = Cell(partner, "\"partner\"");
  }
  const Json& gameOver = Member(root, "gameOver");
  if (!gameOver.is_boolean()) throw std::runtime_error("\"gameOver\" is not true or false");
  record.gameOver = gameOver.get<bool>();
  return record;
}

// The live writers, so that the file's own reads and writes come after what they were asked.
struct Writers {
  std::mutex mutex;
  std::vector<ResumeRecordWriter*> list;
};

Writers& LiveWriters() {
  // Created on first use, which the language makes safe between threads; the mutex guards the list
  // from then on.
  static Writers writers;
  return writers;
}

}  // namespace

// Written by hand rather than through nlohmann::json, which allocates for every value: the
// record is saved after every turn. Byte for byte what json::dump writes for the same record
// (members in name order, no spaces), so records on disk and new ones read the same.
void WriteResumeRecordText(const ResumeRecord& record, std::string& out) {
  auto number = [&out](int32_t n) {
    char digits[INT32_CHARS];
    // to_chars writes no terminating zero, so the length comes from the end pointer. The buffer
    // fits the longest value, so the call cannot fail.
    const auto end = std::to_chars(digits, digits + INT32_CHARS, n).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
  };
  auto cell = [&](const GridPos& p) {
    out += '[';
    number(p.x);
    out += ',';
    number(p.y);
    out += ',';
    number(p.z);
    out += ']';
  };
  out.clear();
  out += "{\"format\":\"";
  out += FORMAT_NAME;
  out += "\",\"gameOver\":";
  out += record.gameOver ? "true" : "false";
  out += ",\"moves\":[";
  for (size_t i = 0; i < record.moves.size(); ++i) {
    if (i > 0) out += ',';
    number(static_cast<int32_t>(record.moves[i]));
  }
  out += "],\"partner\":";
  if (record.partner) {
    cell(*record.partner);
  } else {
    out += "null";
  }
  out += ",\"player\":";
  cell(record.player);
  out += ",\"stage\":{\"groupId\":";
  number(record.stage.groupId);
  out += ",\"stageId\":";
  number(record.stage.stageId);
  out += ",\"subStageId\":";
  number(record.stage.subStageId);
  out += "},\"version\":";
  number(FORMAT_VERSION);
  out += "}\n";
}

// The nine numbers are the three coordinates of player and partner and the three parts of the
// stage. For 1024 moves this gives 160 + 99 + 2048 = 2307 bytes.
size_t ResumeRecordTextSize(size_t moves) {
  // The names and marks (146 bytes) with every number at its longest, and a digit and a
  // comma a move.
  constexpr size_t FIXED = 160 + 9 * INT32_CHARS;
  return FIXED + 2 * moves;
}

std::string ResumeRecordText(const ResumeRecord& record) {
  std::string text;
  text.reserve(ResumeRecordTextSize(record.moves.size()));
  WriteResumeRecordText(record, text);
  return text;
}

std::optional<ResumeRecord> ParseResumeRecord(std::string_view text, std::string& error) {
  // With exceptions switched off, a syntax error comes back as a discarded value, not as a throw.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  try {
    return FromJson(root);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::filesystem::path ResumeRecordFile::Path() {
  return DataDirectory() / FILE_NAME;
}

ResumeRecordFile::Read ResumeRecordFile::Load() {
  Flush();
  Read read;
  const std::filesystem::path file = Path();
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present
  // and goes on to the read instead of being reported as Missing.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return read;
  try {
    const std::string text = ReadDataFile(file, MAX_FILE_SIZE);
    read.record = ParseResumeRecord(text, read.error);
  } catch (const std::exception& e) {
    read.error = e.what();
  }
  // The state follows from the record alone: a failed read and a text that does not parse both
  // leave it empty and end as Broken, with the error set.
  read.state = read.record ? ReadState::Read : ReadState::Broken;
  return read;
}

bool ResumeRecordFile::Save(const ResumeRecord& record, std::string* error) {
  Flush();
  return AtomicFile(Path()).Replace(ResumeRecordText(record), error);
}

bool ResumeRecordFile::Delete(std::string* error) {
  Flush();
  return AtomicFile(Path()).Remove(error);
}

void ResumeRecordFile::Flush() {
  Writers& writers = LiveWriters();
  // The lock is held through all the flushes. A writer's destructor needs the same lock to leave
  // the list, so no pointer used here can dangle.
  const std::lock_guard lock(writers.mutex);
  for (ResumeRecordWriter* writer : writers.list) writer->Flush();
}

void ResumeRecordFile::RemoveLeftTemporaries() {
  AtomicFile::RemoveLeftTemporaries(Path());
}

ResumeRecordWriter::ResumeRecordWriter()
    : file(ResumeRecordFile::Path(), ResumeRecordTextSize(RESERVED_MOVES)) {
  // Both buffers get the room because Save swaps them; otherwise every second save could have to
  // grow one.
  text.reserve(ResumeRecordTextSize(RESERVED_MOVES));
  written.reserve(ResumeRecordTextSize(RESERVED_MOVES));
  Writers& writers = LiveWriters();
  const std::lock_guard lock(writers.mutex);
  writers.list.push_back(this);
}

ResumeRecordWriter::~ResumeRecordWriter() {
  Writers& writers = LiveWriters();
  const std::lock_guard lock(writers.mutex);
  std::erase(writers.list, this);
}

void ResumeRecordWriter::Save(const ResumeRecord& record) {
  WriteResumeRecordText(record, text);
  // A record's text is never empty, so after a delete, which empties `written`, the next save
  // always goes through.
  if (known && text == written) return;
  file.Replace(text);
  // The buffers trade places: both keep their room.
  text.swap(written);
  known = true;
}

void ResumeRecordWriter::Delete() {
  file.Remove();
  written.clear();
  known = true;
}

void ResumeRecordWriter::Holds(const ResumeRecord& record) {
  // The record is rendered anew instead of taking the file's own text, so a file that differs only
  // in spacing or member order still counts as holding the same record.
  WriteResumeRecordText(record, written);
  known = true;
}

void ResumeRecordWriter::HoldsNothing() {
  written.clear();
  known = true;
}

void ResumeRecordWriter::Flush() {
  file.Flush();
}

bool ResumeRecordWriter::TakeFailure(std::string& error) {
  if (!file.TakeFailure(error)) return false;
  // From here HoldsAny answers true and the next Save skips the comparison, since `written`
  // describes a state the file may not have reached.
  known = false;
  return true;
}

}  // namespace tw
