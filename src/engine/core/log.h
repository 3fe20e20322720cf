#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
  // "src/game/flow/game_scene.cpp:16" for an error from a failed Require; empty otherwise.
  std::string where;
};

// The engine log. Messages are UTF-8 and pass through untouched (the game logs Japanese).
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message, std::string_view where = {});

  // Extra sinks (the trace output, tests). Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Whether messages also go to standard error (on by default).
  static void SetEchoToStderr(bool echo);
  static void SetMinimumEchoLevel(LogLevel level);
};

// Collects every message while alive; tests read it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries; }
  bool Contains(LogLevel level, std::string_view message) const;
  int Count(LogLevel level) const;
  void Clear() { entries.clear(); }

 private:
  std::vector<LogEntry> entries;
  int sinkId;
  bool previousEcho;
};

}  // namespace tw
