#pragma once

#include <string_view>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace tw {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// clang 14 over libstdc++ 12 (the fuzz builds) has no std::source_location; the builtins
// it is made of are there.
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE()) noexcept {
    return SourceLocation{file, line};
  }
  constexpr const char* file_name() const noexcept { return file; }
  constexpr unsigned line() const noexcept { return lineNumber; }

  const char* file = "";
  unsigned lineNumber = 0;
};
#endif

// Logs an error for a failed precondition, with where the guard sits (see Require).
void ReportFailedRequirement(std::string_view message, std::string_view detail,
                             const SourceLocation& where);

// The guard for what a caller cannot go on without: true when `ok` holds; otherwise false
// and an error with the message, the detail joined to it, and the file and line of the
// guard, so the caller returns at once:
//   if (!Require(canvasGroup, "CanvasGroupが見つかりません: ", Object().Name())) return;
// The message is only put together when the guard fires.
template <class T>
bool Require(const T& ok, std::string_view message, std::string_view detail = {},
             SourceLocation where = SourceLocation::current()) {
  if (static_cast<bool>(ok)) return true;
  ReportFailedRequirement(message, detail, where);
  return false;
}

}  // namespace tw
