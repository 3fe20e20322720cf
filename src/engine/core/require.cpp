#include "engine/core/require.h"

#include <string>

#include "engine/core/log.h"

namespace tw {

namespace {
// From the source root on, so the place reads the same in every checkout and build folder.
std::string_view SourcePath(std::string_view file) {
  const size_t at = file.rfind("/src/");
  return at == std::string_view::npos ? file : file.substr(at + 1);
}
}  // namespace

void ReportFailedRequirement(std::string_view message, std::string_view detail,
                             const SourceLocation& where) {
  std::string text(message);
  text += detail;
  Log::Write(LogLevel::Error, text,
             std::string(SourcePath(where.file_name())) + ":" + std::to_string(where.line()));
}

}  // namespace tw
