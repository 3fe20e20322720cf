#pragma once

#include <filesystem>

namespace tw {

// Where preferences and the save file live: SDL's per-user preference path unless set
// (the --data-dir option, tests). Created on first use.
std::filesystem::path DataDirectory();
void SetDataDirectory(const std::filesystem::path& directory);

}  // namespace tw
