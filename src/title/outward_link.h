#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// The only addresses the game ever hands to the system browser: https addresses, and pages
// it ships itself (files under its data folder, opened as file:// addresses).
namespace OutwardLink {

// How an address of the settings is opened: an https address as it is; a relative path to
// a file that exists under `shippedDir` (no "..") as that file's file:// address; anything
// else (another scheme, a missing page, a path leaving the folder) empty, and logged.
std::string Resolve(std::string_view address, const std::filesystem::path& shippedDir);
// Whether `url` may be opened: an https address, or the file:// address of an existing file
// under `shippedDir`.
bool IsOpenable(std::string_view url, const std::filesystem::path& shippedDir);
// What the confirmation shows: the address, or for a shipped page its file name.
std::string DisplayName(std::string_view url);

}  // namespace OutwardLink
}  // namespace tw
