/*
 * Keeps the save record as a small JSON object. Load goes through ReadDataFile and checks each
 * step, and its errors end in one catch that logs them and leaves the default record. Save writes
 * through WriteFileAtomically. No record is held in memory here, so each Load reads the disk
 * again.
 */
#include "common/services/json_save_manager.h"

#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "common/services/data_file.h"
#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"

namespace tw {

namespace {

using nlohmann::json;

#ifdef NDEBUG
constexpr bool DEVELOPMENT_BUILD = false;
#else
constexpr bool DEVELOPMENT_BUILD = true;
#endif

}  // namespace

std::filesystem::path JsonSaveManager::JsonFilePath() {
  return DataDirectory() / (std::string(JSON_FILE_NAME) + ".json");
}

// The record is dropped; this load serves to log a broken file at startup.
void JsonSaveManager::OnAwake() {
  (void)Load();
}

JsonSaveData JsonSaveManager::Load() {
  JsonSaveData data;
  const std::filesystem::path file = JsonFilePath();
  std::error_code ec;
  // symlink_status makes a dangling link count as present, so ReadDataFile refuses it with a
  // logged reason instead of it passing for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return JsonSaveData{};
  try {
    const std::string text = ReadDataFile(file, MAX_FILE_SIZE);
    if (DEVELOPMENT_BUILD) Log::Info(text);
    const json root = json::parse(text);
    // JSON null reads as no record.
    if (root.is_null()) return JsonSaveData{};
    if (!root.is_object()) throw std::runtime_error("the save record is not a JSON object");
    // Filled apart from data, so a throw halfway leaves data at its defaults. A missing appVersion
    // keeps 100.
    JsonSaveData read;
    if (auto version = root.find("appVersion"); version != root.end()) {
      // The type is tested before get. 3.0 is refused as a non-integer, and 2147483648 is refused
      // instead of being narrowed by the cast below.
      if (!version->is_number_integer() || version->get<int64_t>() < INT32_MIN ||
          version->get<int64_t>() > INT32_MAX) {
        throw std::runtime_error("appVersion is not a 32-bit integer");
      }
      read.appVersion = static_cast<int32_t>(version->get<int64_t>());
    }
    data = read;
  } catch (const std::exception& e) {
    Log::Error(file.string() + ": " + e.what());
  }
  return data;
}

void JsonSaveManager::Save(const JsonSaveData& saveData) {
  const std::string text = json{{"appVersion", saveData.appVersion}}.dump();
  if (DEVELOPMENT_BUILD) Log::Info(text);
  std::string error;
  // Whole or not at all: a save cut short must not leave a broken record behind.
  if (!WriteFileAtomically(JsonFilePath(), text, &error)) {
    Log::Error("the save file was not written: " + error);
  }
}

void JsonSaveManager::DeleteSaveData() {
  std::error_code ec;
  const std::filesystem::path file = JsonFilePath();
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    // Removes a link itself, not the file it points to.
    std::filesystem::remove(file, ec);
    if (ec) Log::Error("cannot delete " + file.string() + ": " + ec.message());
  }
}

}  // namespace tw
