/*
 * Turns the program's arguments into a checked CommandLine, or into a one-line message saying why
 * they cannot be used. One table, OPTIONS, drives both the parsing and the help text, so an
 * option's name, its need for a value and its description stay together. ParseCommandLine matches
 * each argument against that table, fetches the value, then hands it to small parsers that refuse
 * anything but the exact form they expect. Rules between options are tested after the loop, once
 * all of them are known. Parsing changes no process-wide state: ApplyCommandLine does that
 * separately, with the options of a successful parse.
 */
#include "app/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/message_text.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/development_mode.h"
#include "engine/platform/system_language.h"

namespace tw {

namespace {

// One row of the table: `value` is the placeholder shown in the help, and whether it is null
// decides if the parser fetches a value at all.
struct OptionInfo {
  const char* name;
  const char* value;  // null for a flag
  const char* help;
};

// A new row is accepted by FindOption and listed in the help at once, but it has no effect until
// ParseCommandLine gets a branch for the same name.
constexpr OptionInfo OPTIONS[] = {
    {"--stage", "G-S[-N]", "start in the game on that stage (2-3-1 is sub-stage 1 of 2-3)"},
    {"--stages", "FILE", "use another stage catalogue file"},
    {"--data-dir", "DIR", "where preferences and the save file live"},
    {"--fresh", nullptr,
     "start without the stage left unfinished last time (its resume record is dropped)"},
    {"--dev", nullptr,
     "development mode: solution playback (A), stage stepping ([ ]), debug panel"},
    {"--lang", "ja|en", "the system language as the game sees it"},
    {"--headless", nullptr, "no window and no audio device; fixed 60 steps per second"},
    {"--moves", "TOKENS", "play these inputs, one per turn: +x -x +z -z undo retry wait:SECONDS"},
    {"--script", "TOKENS",
     "play these in order from the first frame: the moves of --moves, key:NAME, tap:X,Y, "
     "drag:X1,Y1,X2,Y2,SECONDS, wheel:X,Y,NOTCHES (negative: towards you), wait:SECONDS (unscaled, "
     "on any screen)"},
    {"--trace", nullptr, "one JSON object per line on standard output for each game event"},
    {"--exit-on", "EVENT", "stop after Cleared, GameOver or Idle (no move left, no turn running)"},
    {"--max-seconds", "S", "stop after S seconds of game time"},
    {"--screenshot", "FILE", "save the window as PNG on exit"},
    {"--scene", "NAME",
     "with --dev, open Kit (the widget gallery), Title, Select (groups, recommended) or Game"},
    {"--version", nullptr, "print the version and stop"},
    {"--help", nullptr, "show this help"},
};

// Whole names only, no abbreviations. The result points into the static table, so it stays valid
// and nobody has to free it.
const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& o : OPTIONS) {
    if (name == o.name) return &o;
  }
  return nullptr;
}

bool ParseNonNegativeInt(std::string_view text, int& out) {
  // Nine digits at most keeps the value at 999999999 or below, which fits a 32-bit int, so a long
  // number is refused here instead of overflowing.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    // from_chars would take a leading minus, so the digits are checked first; this is what makes
    // the result non-negative.
    if (c < '0' || c > '9') return false;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Plain decimal seconds: digits with an optional fraction, no sign, exponent, inf or nan.
bool ParseSeconds(std::string_view text, double& out) {
  if (text.empty()) return false;
  int dots = 0;
  int digits = 0;
  // from_chars alone would also accept a sign, an exponent, "inf" and "nan"; counting characters
  // first leaves only digits and dots for it.
  for (char c : text) {
    if (c == '.') {
      ++dots;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  // Lets ".5" and "5." through, but not "1.2.3" (two dots) or "." (no digit).
  if (dots > 1 || digits == 0) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Splits at each dash and then checks the pieces: "2-3-1" gives 2, 3 and 1. Empty pieces are kept,
// so "2--3" and "2-3-" fail in ParseNonNegativeInt instead of being read as something shorter.
std::optional<StageOption> ParseStage(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string_view::npos ? dash : dash - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  StageOption s;
  if (!ParseNonNegativeInt(parts[0], s.groupId) || !ParseNonNegativeInt(parts[1], s.stageId)) {
    return std::nullopt;
  }
  if (parts.size() == 3 && !ParseNonNegativeInt(parts[2], s.subStageId)) return std::nullopt;
  // Groups and stages count from 1.
  if (s.groupId < 1 || s.stageId < 1) return std::nullopt;
  // A sub-stage left out stays 0, so "2-3" and "2-3-0" give equal results.
  return s;
}

std::optional<MoveToken> ParseMove(std::string_view token) {
  using K = MoveToken::Kind;
  // The keys are views of string literals, which live as long as the program, so keeping them in a
  // static map is sound.
  static const std::map<std::string_view, K> NAMES = {
      {"+x", K::XPlus},  {"-x", K::XMinus}, {"+z", K::ZPlus},
      {"-z", K::ZMinus}, {"undo", K::Undo}, {"retry", K::Retry},
  };
  if (auto it = NAMES.find(token); it != NAMES.end()) return MoveToken{it->second, 0};
  constexpr std::string_view WAIT = "wait:";
  if (token.substr(0, WAIT.size()) == WAIT) {
    double seconds = 0;
    // A wait with unreadable seconds falls through to the nullopt below, like any unknown token.
    if (ParseSeconds(token.substr(WAIT.size()), seconds)) return MoveToken{K::Wait, seconds};
  }
  return std::nullopt;
}

// Plain decimal numbers, `count` of them, joined by commas.
bool ParseNumbers(std::string_view text, size_t count, std::vector<double>& out) {
  // Parts are parsed before they are counted, and an empty part is no number, so "540,960," fails
  // on its third part even when two numbers are wanted.
  out.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    std::string_view part =
        text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    double value = 0;
    if (!ParseSeconds(part, value)) return false;
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out.size() == count;
}

// Chooses the form by its prefix and tries the plain moves last. `why` is written only when the
// result is absent, and holds the reason that --script puts after the token.
std::optional<ScriptToken> ParseScriptToken(std::string_view token, std::string& why) {
  using K = ScriptToken::Kind;
  auto starts = [token](std::string_view prefix) {
    return token.substr(0, prefix.size()) == prefix;
  };
  ScriptToken t;
  std::vector<double> n;
  // Must come before ParseMove, which knows "wait:" too: taken here, a wait becomes Kind::Wait of
  // the script and never a Move holding a wait.
  if (starts("wait:")) {
    t.kind = K::Wait;
    if (!ParseSeconds(token.substr(5), t.seconds)) {
      why = "wait wants seconds, like wait:1.5";
      return std::nullopt;
    }
    return t;
  }
  if (starts("key:")) {
    t.kind = K::Key;
    // Any name that is not empty passes; whether such a key exists is not checked here.
    t.keyName = std::string(token.substr(4));
    if (t.keyName.empty()) {
      why = "key wants a key name, like key:Return";
      return std::nullopt;
    }
    return t;
  }
  if (starts("tap:")) {
    t.kind = K::Tap;
    if (!ParseNumbers(token.substr(4), 2, n)) {
      why = "tap wants X,Y, like tap:540,960";
      return std::nullopt;
    }
    t.fromX = static_cast<float>(n[0]);
    t.fromY = static_cast<float>(n[1]);
    return t;
  }
  if (starts("drag:")) {
    t.kind = K::Drag;
    if (!ParseNumbers(token.substr(5), 5, n)) {
      why = "drag wants X1,Y1,X2,Y2,SECONDS, like drag:900,960,180,960,0.3";
      return std::nullopt;
    }
    t.fromX = static_cast<float>(n[0]);
    t.fromY = static_cast<float>(n[1]);
    t.toX = static_cast<float>(n[2]);
    t.toY = static_cast<float>(n[3]);
    t.seconds = n[4];
    return t;
  }
  if (starts("wheel:")) {
    t.kind = K::Wheel;
    // Numbers here are unsigned: a minus goes with the notches only.
    std::string args(token.substr(6));
    // Takes one minus off the third number, because ParseNumbers accepts no sign. For "540,960,-3"
    // the last comma is at index 7, the minus at 8 is erased, "540,960,3" parses, and the sign
    // returns as notches = -3. A minus before X or Y still fails.
    const size_t last = args.rfind(',');
    const bool towards = last != std::string::npos && args.compare(last + 1, 1, "-") == 0;
    if (towards) args.erase(last + 1, 1);
    if (!ParseNumbers(args, 3, n)) {
      why = "wheel wants X,Y,NOTCHES, like wheel:540,960,-3";
      return std::nullopt;
    }
    t.fromX = static_cast<float>(n[0]);
    t.fromY = static_cast<float>(n[1]);
    t.notches = static_cast<float>(towards ? -n[2] : n[2]);
    return t;
  }
  if (auto move = ParseMove(token)) {
    t.kind = K::Move;
    t.move = *move;
    return t;
  }
  why =
      "not a token (+x -x +z -z undo retry key:NAME tap:X,Y drag:X1,Y1,X2,Y2,S wheel:X,Y,N wait:S)";
  return std::nullopt;
}

}  // namespace

// The spelling is the same as what --exit-on accepts, so a name printed from here can be typed
// back.
const char* ExitEventName(ExitEvent event) {
  switch (event) {
    case ExitEvent::Cleared:
      return "Cleared";
    case ExitEvent::GameOver:
      return "GameOver";
    case ExitEvent::Idle:
      return "Idle";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

std::string CommandLineUsage() {
  std::string text = "Usage: tumbleweld [options]\n\nOptions:\n";
  for (const OptionInfo& o : OPTIONS) {
    // The name and its placeholder share one column, padded to 22 characters; a longer pair would
    // not be cut but would push its help text to the right.
    std::string left = o.value ? fmt::format("{} {}", o.name, o.value) : std::string(o.name);
    text += fmt::format("  {:<22} {}\n", left, o.help);
  }
  text +=
      "\nExit codes: 0 finished, 1 could not run (the message says why), 2 bad command line,\n"
      "3 the --exit-on event did not happen before the run ended.\n";
  return text;
}

// Stops at the first problem and returns only its message, without the options read so far. When
// an option is repeated, the last value wins.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  auto fail = [](std::string message) { return CommandLineResult{std::nullopt, message}; };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      // Splits at the first equals sign only, so "--data-dir=a=b" gives the value "a=b".
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }
    const OptionInfo* option = FindOption(name);
    if (!option) {
      // Both cases are errors; the leading dash only decides whether the message speaks of an
      // unknown option or a stray argument.
      if (arg.rfind("-", 0) == 0) {
        return fail(fmt::format("unknown option {} (see --help)", Printable(name)));
      }
      return fail(fmt::format("unexpected argument \"{}\" (see --help)", Printable(arg)));
    }
    std::string value;
    if (option->value) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        // The next argument is used up as the value unless it begins with two dashes. A single
        // dash is allowed, so "--moves -x" works, while "--stage --dev" reports a missing value. A
        // value that does begin with two dashes needs the "--name=value" form.
        value = args[++i];
      } else {
        return fail(fmt::format("{} needs a value: {} {}", name, name, option->value));
      }
    } else if (inlineValue) {
      return fail(fmt::format("{} takes no value, got \"{}\"", name, Printable(*inlineValue)));
    }
    // For messages only; what is checked and stored below is `value` itself.
    const std::string shown = Printable(value);

    if (name == "--stage") {
      auto stage = ParseStage(value);
      if (!stage) {
        return fail(
            fmt::format("--stage wants G-S or G-S-N in digits (like 2-3 or 2-3-1), got "
                        "\"{}\"",
                        shown));
      }
      cl.stage = *stage;
    } else if (name == "--stages") {
      std::error_code ec;
      // The error_code form reports a failed lookup through the status instead of throwing, and
      // the three tests below share this one lookup. They go from missing to folder to other
      // non-files so that the message names the actual problem.
      const auto status = std::filesystem::status(value, ec);
      if (value.empty() || !std::filesystem::exists(status)) {
        return fail(fmt::format("--stages: no such file \"{}\"", shown));
      }
      if (std::filesystem::is_directory(status)) {
        return fail(fmt::format("--stages: \"{}\" is a folder, not a catalogue file", shown));
      }
      if (!std::filesystem::is_regular_file(status)) {
        return fail(fmt::format("--stages: \"{}\" is not a regular file", shown));
      }
      cl.stagesFile = value;
    } else if (name == "--data-dir") {
      std::error_code ec;
      if (value.empty()) return fail("--data-dir wants a folder, got an empty name");
      // A folder that does not exist yet is accepted; only an existing path of another type is
      // refused.
      if (std::filesystem::exists(value, ec) && !std::filesystem::is_directory(value, ec)) {
        return fail(fmt::format("--data-dir: \"{}\" is not a folder", shown));
      }
      cl.dataDirectory = value;
    } else if (name == "--fresh") {
      cl.fresh = true;
    } else if (name == "--dev") {
      cl.dev = true;
    } else if (name == "--lang") {
      std::string lower;
      // Makes "JA" as good as "ja", and the lower-case form is what gets stored. The cast matters
      // because tolower is undefined for negative char values.
      for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower != "ja" && lower != "en") {
        return fail(fmt::format("--lang wants ja or en, got \"{}\"", shown));
      }
      cl.language = lower;
    } else if (name == "--headless") {
      cl.headless = true;
    } else if (name == "--moves") {
      std::vector<MoveToken> moves;
      size_t start = 0;
      // Tokens are separated by spaces (or commas, which need no quoting in a shell).
      while (start <= value.size()) {
        size_t end = value.find_first_of(" ,\t", start);
        if (end == std::string::npos) end = value.size();
        std::string_view token(value.data() + start, end - start);
        // Separators in a row, as in "+x, +z", give empty tokens, which are skipped.
        if (!token.empty()) {
          auto move = ParseMove(token);
          if (!move) {
            return fail(
                fmt::format("--moves: \"{}\" is not a move (+x -x +z -z undo retry wait:SECONDS)",
                            Printable(token)));
          }
          moves.push_back(*move);
        }
        // After the last token this goes one past the size and ends the loop: for "+x undo", 7
        // characters long, start runs 0, 3, 8.
        start = end + 1;
      }
      // Reached with an empty value or one made of separators alone.
      if (moves.empty()) return fail("--moves: no moves given");
      cl.moves = std::move(moves);
    } else if (name == "--script") {
      std::vector<ScriptToken> script;
      size_t start = 0;
      // Spaces only: taps and drags hold commas.
      while (start <= value.size()) {
        // "+x,+z" is therefore two moves for --moves but a single unreadable token for --script.
        size_t end = value.find_first_of(" \t", start);
        if (end == std::string::npos) end = value.size();
        std::string_view token(value.data() + start, end - start);
        if (!token.empty()) {
          std::string why;
          auto parsed = ParseScriptToken(token, why);
          if (!parsed) {
            return fail(fmt::format("--script: \"{}\": {}", Printable(token), why));
          }
          script.push_back(*parsed);
        }
        start = end + 1;
      }
      if (script.empty()) return fail("--script: no tokens given");
      cl.script = std::move(script);
    } else if (name == "--trace") {
      cl.trace = true;
    } else if (name == "--exit-on") {
      if (value == "Cleared") {
        cl.exitOn = ExitEvent::Cleared;
      } else if (value == "GameOver") {
        cl.exitOn = ExitEvent::GameOver;
      } else if (value == "Idle") {
        cl.exitOn = ExitEvent::Idle;
      } else {
        return fail(fmt::format("--exit-on wants Cleared, GameOver or Idle, got \"{}\"", shown));
      }
    } else if (name == "--max-seconds") {
      double seconds = 0;
      // ParseSeconds accepts 0, so a limit of zero has to be refused here.
      if (!ParseSeconds(value, seconds) || seconds <= 0) {
        return fail(
            fmt::format("--max-seconds wants a positive number of seconds, got \"{}\"", shown));
      }
      cl.maxSeconds = seconds;
    } else if (name == "--screenshot") {
      if (value.empty()) return fail("--screenshot wants a file name, got an empty name");
      std::filesystem::path path(value);
      std::filesystem::path parent = path.parent_path();
      std::error_code ec;
      // A bare file name has an empty parent and means the working folder, so it skips this test.
      // Testing the folder now reports a bad path before the run instead of at exit, when the
      // picture is saved.
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        return fail(fmt::format("--screenshot: no folder \"{}\" to write into",
                                Printable(parent.string())));
      }
      if (std::filesystem::is_directory(path, ec)) {
        return fail(fmt::format("--screenshot: \"{}\" is a folder", shown));
      }
      cl.screenshot = path;
    } else if (name == "--scene") {
      if (value != "Kit" && value != "Title" && value != "Select" && value != "Game") {
        return fail(fmt::format("--scene wants Kit, Title, Select or Game, got \"{}\"", shown));
      }
      cl.scene = value;
    } else if (name == "--help") {
      cl.help = true;
    } else if (name == "--version") {
      cl.version = true;
    }
  }
  // Tested after the loop so that the order of the options does not matter. --help and --version
  // skip these rules between options, but not the checks on single options: "--help --lang=fr"
  // still fails.
  if (!cl.help && !cl.version && cl.moves && cl.script) {
    return fail("--moves and --script cannot be used together (--script takes moves too)");
  }
  if (!cl.help && !cl.version && cl.scene && !cl.dev) {
    return fail("--scene opens a scene only in development mode: add --dev");
  }
  // --scene Game may be combined with --stage, since both lead into the game.
  if (!cl.help && !cl.version && cl.scene && cl.stage && *cl.scene != "Game") {
    return fail(fmt::format("--stage starts the game; it cannot go with --scene {}", *cl.scene));
  }
  if (!cl.help && !cl.version && cl.headless && cl.screenshot) {
    return fail("--screenshot needs a window; it cannot be used with --headless");
  }
  return CommandLineResult{cl, ""};
}

// Options that were not given leave the current settings alone, and development mode is only ever
// switched on here, not off.
void ApplyCommandLine(const CommandLine& options) {
  if (options.dataDirectory) SetDataDirectory(*options.dataDirectory);
  if (options.language) SetSystemLanguageOverride(*options.language);
  if (options.dev) SetDevelopmentMode(true);
}

}  // namespace tw
