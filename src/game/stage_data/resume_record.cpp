#include "game/stage_data/resume_record.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "common/services/data_file.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"

namespace tw {

namespace {

using Json = nlohmann::json;

constexpr const char* FORMAT_NAME = "tumbleweld-resume";
constexpr int FORMAT_VERSION = 1;

Json CellJson(const GridPos& p) {
  return Json::array({p.x, p.y, p.z});
}

const Json& Member(const Json& root, const char* name) {
  auto it = root.find(name);
  if (it == root.end()) throw std::runtime_error(std::string("no \"") + name + "\"");
  return *it;
}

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
    const std::string what = "move " + std::to_string(i + 1);
    const std::optional<InputType> input = InputTypeFromInt(Int32(moves[i], what));
    if (!input) throw std::runtime_error(what + " is not a move (0 to 3)");
    record.moves.push_back(*input);
  }
  record.player = Cell(Member(root, "player"), "\"player\"");
  if (const Json& partner = Member(root, "partner"); !partner.is_null()) {
    record.partner = Cell(partner, "\"partner\"");
  }
  const Json& gameOver = Member(root, "gameOver");
  if (!gameOver.is_boolean()) throw std::runtime_error("\"gameOver\" is not true or false");
  record.gameOver = gameOver.get<bool>();
  return record;
}

}  // namespace

std::string ResumeRecordText(const ResumeRecord& record) {
  Json moves = Json::array();
  for (InputType input : record.moves) moves.push_back(static_cast<int>(input));
  Json root;
  root["format"] = FORMAT_NAME;
  root["version"] = FORMAT_VERSION;
  root["stage"] = {{"groupId", record.stage.groupId},
                   {"stageId", record.stage.stageId},
                   {"subStageId", record.stage.subStageId}};
  root["moves"] = std::move(moves);
  root["player"] = CellJson(record.player);
  root["partner"] = record.partner ? CellJson(*record.partner) : Json(nullptr);
  root["gameOver"] = record.gameOver;
  return root.dump() + "\n";
}

std::optional<ResumeRecord> ParseResumeRecord(std::string_view text, std::string& error) {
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
  Read read;
  const std::filesystem::path file = Path();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return read;
  try {
    const std::string text = ReadDataFile(file, MAX_FILE_SIZE);
    read.record = ParseResumeRecord(text, read.error);
  } catch (const std::exception& e) {
    read.error = e.what();
  }
  read.state = read.record ? ReadState::Read : ReadState::Broken;
  return read;
}

bool ResumeRecordFile::Save(const ResumeRecord& record, std::string* error) {
  return SaveText(ResumeRecordText(record), error);
}

bool ResumeRecordFile::SaveText(const std::string& text, std::string* error) {
  return WriteFileAtomically(Path(), text, error);
}

bool ResumeRecordFile::Delete(std::string* error) {
  std::error_code ec;
  const std::filesystem::path file = Path();
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
  std::filesystem::remove(file, ec);
  if (ec && error) *error = "cannot delete " + file.string() + ": " + ec.message();
  return !ec;
}

}  // namespace tw
