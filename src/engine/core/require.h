#pragma once

#include <source_location>
#include <string_view>

namespace tw {

// Logs an error for a failed precondition, with where the guard sits (see Require).
void ReportFailedRequirement(std::string_view message, std::string_view detail,
                             const std::source_location& where);

// The guard for what a caller cannot go on without: true when `ok` holds; otherwise false
// and an error with the message, the detail joined to it, and the file and line of the
// guard, so the caller returns at once:
//   if (!Require(canvasGroup, "CanvasGroupが見つかりません: ", Object().Name())) return;
// The message is only put together when the guard fires.
template <class T>
bool Require(const T& ok, std::string_view message, std::string_view detail = {},
             std::source_location where = std::source_location::current()) {
  if (static_cast<bool>(ok)) return true;
  ReportFailedRequirement(message, detail, where);
  return false;
}

}  // namespace tw
