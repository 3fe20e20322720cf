#pragma once

#include <cstdint>
#include <filesystem>

#include "common/services/singleton_manager_base.h"

namespace tw {

// The save record. This game keeps only the version that wrote it.
struct JsonSaveData {
  int32_t appVersion = 100;
};

// Reads "SaveData.json" of the data folder once when the persistent services are created.
// Never fails: a missing file gives a new record, a broken one is reported and gives a
// new record, and nothing is repaired or deleted.
class JsonSaveManager : public SingletonManagerBase<JsonSaveManager> {
 public:
  static constexpr const char* JSON_FILE_NAME = "SaveData";
  // Larger files are not read.
  static constexpr std::uintmax_t MAX_FILE_SIZE = 1024u * 1024u;

  static std::filesystem::path JsonFilePath();

  JsonSaveData Load();
  // Replaces the file as a whole; a failure is logged and the old file stays.
  void Save(const JsonSaveData& saveData);
  static void DeleteSaveData();

 protected:
  void OnAwake() override;
};

}  // namespace tw
