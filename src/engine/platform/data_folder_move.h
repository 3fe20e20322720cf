#pragma once

#include <filesystem>

namespace tw {

// What became of a data folder under an older name.
enum class DataFolderMove {
  NothingToMove,  // no old folder
  Moved,          // the old folder's files now live in the new one; the old folder is gone
  KeptBoth,       // both hold files: nothing touched, the old one is reported
  Failed,         // the move did not complete; the old folder still holds every file
};

// Moves `from` to `to` when `to` is absent or empty, so saved progress survives a rename of
// the data folder. Never overwrites a file; a partial copy is undone.
DataFolderMove MoveDataFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tw
