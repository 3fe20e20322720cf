#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tw::test {

// A new, empty folder of its own under the system's temporary folder. Test cases run as
// parallel processes, so a fixed name would be shared between them.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  return templ;
}

}  // namespace tw::test
