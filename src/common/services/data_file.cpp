/*
 * Reads one file into memory after checking its kind and size, and turns each refusal into an
 * exception.
 */
#include "common/services/data_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace tw {

std::string ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxSize) {
  std::error_code ec;
  // symlink_status describes the link itself; status would describe its target.
  const auto status = std::filesystem::symlink_status(file, ec);
  if (std::filesystem::is_symlink(status)) throw std::runtime_error("it is a link, not read");
  if (!std::filesystem::is_regular_file(status)) throw std::runtime_error("not a regular file");
  // When the size cannot be read, file_size returns the largest uintmax_t, which ends here too.
  if (std::filesystem::file_size(file, ec) > maxSize) {
    throw std::runtime_error("the file is too large");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the file");
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read the file");
  return text.str();
}

}  // namespace tw
