/*
 * Builds one entry per message, echoes it to standard error if enabled, and hands it to the
 * registered sinks. The sinks, the id counter and the echo settings live in one process-wide
 * state, created on first use and changed without locking. LogCapture is itself a sink that mutes
 * the echo while it lives and then puts the former setting back.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tw {

namespace {

struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool echo = true;
  LogLevel minimumEcho = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message, std::string_view where) {
  LogState& state = State();
  LogEntry entry{level, std::string(message), std::string(where)};
  // The minimum level filters only the echo; sinks receive every level.
  if (state.echo && level >= state.minimumEcho) {
    if (entry.where.empty()) {
      std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.message.c_str());
    } else {
      std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(level), entry.message.c_str(),
                   entry.where.c_str());
    }
  }
  // Copy: a sink may add or remove sinks while we deliver.
  auto sinks = state.sinks;
  // Ids count up, so the map calls sinks in the order they were added. One removed during delivery
  // still gets this entry; one added waits for the next.
  for (auto& [id, sink] : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  State().sinks.erase(id);
}

void Log::SetEchoToStderr(bool echo) {
  State().echo = echo;
}

void Log::SetMinimumEchoLevel(LogLevel level) {
  State().minimumEcho = level;
}

LogCapture::LogCapture() : previousEcho(State().echo) {
  // The sink holds this object's address, so the destructor must remove it.
  sinkId = Log::AddSink([this](const LogEntry& e) { entries.push_back(e); });
  Log::SetEchoToStderr(false);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId);
  Log::SetEchoToStderr(previousEcho);
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace tw
