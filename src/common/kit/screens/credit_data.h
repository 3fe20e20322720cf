#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// One entry of the credits: what is used and its licence. The credits file also says where
// each entry comes from (its Debian package, the CMake targets the build links it through
// and the files it ships), which the build checks against what the program really uses.
struct CreditData {
  std::string title{};
  std::string license{};
  std::string package{};
  std::vector<std::string> linkedAs{};
  std::vector<std::string> files{};
};

// Reads the credits file, content/credits/credits.json:
//   { "credits": [ { "title": ..., "license": ..., "package": ..., "linkedAs": [...],
//                    "files": [...] }, ... ] }
// A broken file or entry is refused as a whole: nothing, with `error` naming the file and
// the entry.
namespace CreditDataFile {
inline constexpr const char* FILE_NAME = "credits/credits.json";
std::optional<std::vector<CreditData>> Load(const std::filesystem::path& file, std::string& error);
std::optional<std::vector<CreditData>> Parse(std::string_view text, const std::string& sourceName,
                                             std::string& error);
}  // namespace CreditDataFile

}  // namespace tw
