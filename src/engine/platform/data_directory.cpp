/*
 * Settles once per process which folder holds the data and makes sure it exists. Chosen keeps the
 * answer: SetDataDirectory fills it directly, otherwise the first DataDirectory call asks the back
 * end, so a back end has to be installed before that call.
 */
#include "engine/platform/data_directory.h"

#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_folder_move.h"
#include "engine/platform/platform_backend.h"

namespace tw {

namespace {
std::optional<std::filesystem::path>& Chosen() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}
}  // namespace

void SetDataDirectory(const std::filesystem::path& directory) {
  Chosen() = directory;
}

std::filesystem::path DataDirectory() {
  if (!Chosen()) {
    PlatformBackend* backend = PlatformBackend::Installed();
    std::optional<std::filesystem::path> dir = backend ? backend->UserDataFolder() : std::nullopt;
    if (!backend) {
      Log::Warning("no per-user folder, using the working folder: no platform back end");
    }
    if (dir) {
      // The folder of earlier versions (maker and game), beside it; moved over once.
      const std::filesystem::path old = dir->parent_path() / "Quorvin" / "Tumbleweld";
      // After a failed move the files are still in the old folder, so this run uses that one.
      if (MoveDataFolder(old, *dir) == DataFolderMove::Failed) dir = old;
      std::error_code ec;
      std::filesystem::remove(old.parent_path(), ec);  // only when empty
    }
    Chosen() = dir.value_or(".");
  }
  std::error_code ec;
  // Runs at every call, so a folder deleted meanwhile is made again.
  std::filesystem::create_directories(*Chosen(), ec);
  if (ec) Log::Error("cannot create the data folder " + Chosen()->string() + ": " + ec.message());
  return *Chosen();
}

}  // namespace tw
