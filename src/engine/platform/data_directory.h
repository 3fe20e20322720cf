#pragma once

#include <filesystem>

namespace tw {

// Where preferences and the save file live: the system's per-user folder unless set
// (the --data-dir option, tests). Created on first use.
std::filesystem::path DataDirectory();
void SetDataDirectory(const std::filesystem::path& directory);

}  // namespace tw
