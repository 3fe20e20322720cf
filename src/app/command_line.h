#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// The process exit code for a command line that cannot be used.
constexpr int EXIT_BAD_COMMAND_LINE = 2;

// A stage named on the command line as G-S or G-S-N (digits).
struct StageOption {
  int groupId = 0;
  int stageId = 0;
  int subStageId = 0;
  bool operator==(const StageOption&) const = default;
};

// One input of --moves.
struct MoveToken {
  enum class Kind { XPlus, XMinus, ZPlus, ZMinus, Undo, Retry, Wait };
  Kind kind = Kind::XPlus;
  double seconds = 0;  // Wait only
  bool operator==(const MoveToken&) const = default;
};

// One input of --script.
struct ScriptToken {
  enum class Kind { Move, Key, Tap, Drag, Wheel, Wait };
  Kind kind = Kind::Move;
  MoveToken move;       // Move: a token of --moves but wait
  std::string keyName;  // Key: as typed; the platform looks it up
  // Tap at `from`; Drag from `from` to `to`; Wheel at `from`, `notches` away from the player
  // (negative: towards). Canvas reference units, x from the left, y from the top.
  float fromX = 0, fromY = 0, toX = 0, toY = 0;
  float notches = 0;
  double seconds = 0;  // Drag: its length; Wait: unscaled seconds
  bool operator==(const ScriptToken&) const = default;
};

enum class ExitEvent { Cleared, GameOver, Idle };

// Everything the command line asked for, checked.
struct CommandLine {
  std::optional<StageOption> stage;
  std::optional<std::filesystem::path> stagesFile;
  std::optional<std::filesystem::path> dataDirectory;
  // Drop the resume record: the stage left unfinished starts from its beginning.
  bool fresh = false;
  bool dev = false;
  std::optional<std::string> language;  // "ja" or "en"
  bool headless = false;
  std::optional<std::vector<MoveToken>> moves;
  std::optional<std::vector<ScriptToken>> script;
  bool trace = false;
  std::optional<ExitEvent> exitOn;
  std::optional<double> maxSeconds;
  std::optional<std::filesystem::path> screenshot;
  // Development mode: the scene to open, "Kit", "Title", "Select" or "Game".
  std::optional<std::string> scene;
  bool help = false;
  bool version = false;
};

struct CommandLineResult {
  // Absent when the command line cannot be used; `error` then says why, in one line.
  std::optional<CommandLine> options;
  std::string error;
};

// `args` without the program name. Accepts "--name value" and "--name=value".
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
// The --help text: every option, one per line.
std::string CommandLineUsage();
// --data-dir and --lang take effect process-wide; --dev turns development mode on.
void ApplyCommandLine(const CommandLine& options);

const char* ExitEventName(ExitEvent event);

}  // namespace tw
