#pragma once

#include <filesystem>

namespace tw {

// The folder the running program was started from (resolved through links); empty when the
// system cannot tell. Installed data is found relative to it.
std::filesystem::path ExecutableDirectory();

}  // namespace tw
