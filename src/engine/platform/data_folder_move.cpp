/*
 * Moves a data folder by renaming it or, where that fails, by copying it and then deleting the
 * original. The original is removed only after a complete copy.
 */
#include "engine/platform/data_folder_move.h"

#include <system_error>

#include "engine/core/log.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

bool IsEmptyOrAbsent(const fs::path& dir) {
  std::error_code ec;
  if (!fs::exists(dir, ec)) return true;
  // A plain file in that place counts as occupied, so it is not replaced.
  return fs::is_directory(dir, ec) && fs::is_empty(dir, ec);
}

}  // namespace

DataFolderMove MoveDataFolder(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return DataFolderMove::NothingToMove;
  if (!IsEmptyOrAbsent(to)) {
    Log::Warning("two data folders: " + to.string() + " is used, " + from.string() +
                 " is left as it is");
    return DataFolderMove::KeptBoth;
  }
  fs::remove(to, ec);  // empty, or absent
  // A rename needs the target's parent to exist. It also sets `ec` anew, so the test below judges
  // the rename alone.
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  if (!ec) {
    Log::Info("data folder moved from " + from.string() + " to " + to.string());
    return DataFolderMove::Moved;
  }
  // Another file system: copy, and only then remove the old folder.
  std::error_code copyError;
  fs::copy(from, to, fs::copy_options::recursive, copyError);
  if (copyError) {
    // Undoes a partial copy; leaving the target empty lets a later call try again.
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    Log::Error("cannot move the data folder " + from.string() + " to " + to.string() + ": " +
               copyError.message() + "; the old folder stays in use");
    return DataFolderMove::Failed;
  }
  fs::remove_all(from, ec);
  Log::Info("data folder copied from " + from.string() + " to " + to.string());
  return DataFolderMove::Moved;
}

}  // namespace tw
