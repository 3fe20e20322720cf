#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tw {

// The whole text of a small file of the data folder. Throws std::runtime_error saying why
// when it is a link (never followed), not a regular file, larger than `maxSize` or cannot
// be read.
std::string ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxSize);

}  // namespace tw
