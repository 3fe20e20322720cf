// The save file "SaveData.json": any bytes read as a record or as a reported failure.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/services/json_save_manager.h"
#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_object.h"

namespace {

// Call this before JsonFilePath(): the first call points the data directory at a new temporary
// folder and then creates the manager, which later inputs reuse.
tw::JsonSaveManager& Manager() {
  static tw::JsonSaveManager* manager = [] {
    tw::Log::SetEchoToStderr(false);
    tw::detail::syncWrites = false;
    std::string templ = (std::filesystem::temp_directory_path() / "tw-fuzz-save-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    tw::SetDataDirectory(templ);
    return &tw::SceneObject::Create("fuzz").AddComponent<tw::JsonSaveManager>();
  }();
  return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tw::JsonSaveManager& manager = Manager();
  {
    // Truncation drops the longer tail of an earlier record, and the scope closes the file before
    // Load reads it.
    std::ofstream out(tw::JsonSaveManager::JsonFilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Unreadable bytes still yield a record here, and that record must survive Save and a second
  // Load with its appVersion unchanged.
  const tw::JsonSaveData read = manager.Load();
  manager.Save(read);
  if (manager.Load().appVersion != read.appVersion) std::abort();
  return 0;
}
