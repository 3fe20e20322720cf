// tw_solve: shortest solutions and stored-answer checks for a stage catalogue, and the
// build step that turns the hand-drawn stage source into the catalogue the game reads.
//
//   tw_solve [--stage G-S[-N]] [--check] [--stats] [--max-states N] CATALOGUE
//   tw_solve --build SOURCE --out CATALOGUE [--stats] [--max-states N]
//   tw_solve --report CATALOGUE [--out FILE]
//   tw_solve --generate GROUP [--seed N] [--threads N] [--size XxYxZ] [--moves N] ...
//
// Exit status: 0 all well, 1 a check failed or a stage has no solution, 2 bad arguments or
// an unreadable file.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "figures.h"
#include "game/solve/solver.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_playability.h"
#include "generator.h"
#include "report.h"
#include "stage_source.h"

namespace {

using namespace tw;
using namespace tw::solver;

// Status for a run that worked but found a stage at fault. A script can tell it from
// EXIT_BAD_ARGUMENTS, which means the arguments or a file kept the work from being done.
constexpr int EXIT_CHECK_FAILED = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

const char* USAGE =
    "usage: tw_solve [--stage G-S[-N]] [--check] [--stats] [--max-states N] CATALOGUE\n"
    "       tw_solve --build SOURCE --out CATALOGUE [--stats] [--max-states N]\n"
    "       tw_solve --report CATALOGUE [--out FILE] [--max-states N]\n"
    "       tw_solve --generate GROUP [--seed N] [--threads N] [--size XxYxZ] [--moves N]\n"
    "                [--traps PERCENT] [--specials N] [--starts N] [--steps N] [--keep N]\n"
    "                [--max-states N]\n";

// One flat record for all the commands. `file` holds the catalogue, or the source after --build,
// and stays empty with --generate. The flags say what was typed; ParseArguments refuses the
// combinations that make no sense before main picks a command.
struct Options {
  std::string file;
  std::optional<IdSet> stage;
  bool check = false;
  bool stats = false;
  bool build = false;
  bool report = false;
  bool generate = false;
  GenerateOptions generator;
  std::string out;
  // Taken from a default SolveOptions, so the command line and the solver agree on the limit when
  // --max-states is absent.
  std::size_t maxStates = SolveOptions{}.maxStates;
};

// Accepts a text only when std::stoll uses all of it: "12" gives 12, while "12x" stops after two
// of three characters and gives nothing. Zero and negative numbers give nothing too. Text without
// digits and numbers too large for long long make stoll throw, and the catch turns both into the
// same empty answer.
std::optional<long long> PositiveNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const long long n = std::stoll(text, &used);
    if (used != text.size() || n <= 0) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Goes through the arguments once, then checks the combination as a whole. An empty result has two
// meanings, told apart by `error`: with a message the arguments are bad, with an empty one help
// was asked for. A new early return must keep to this, because main picks the exit status from it.
std::optional<Options> ParseArguments(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read the value as an argument of its own. At the end of the list it sets `error` itself,
    // which is why the callers return without adding a message.
    auto value = [&](std::string_view name) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = fmt::format("{} needs a value", name);
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--check") {
      o.check = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--stage") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      o.stage = IdSet::ToIdSet(*v);
      if (!o.stage) {
        error = fmt::format("--stage \"{}\" is not G-S or G-S-N (for example 2-3 or 2-3-1)", *v);
        return std::nullopt;
      }
    } else if (arg == "--max-states") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      const auto n = PositiveNumber(*v);
      if (!n) {
        error = fmt::format("--max-states \"{}\" is not a positive number", *v);
        return std::nullopt;
      }
      o.maxStates = static_cast<std::size_t>(*n);
    } else if (arg == "--report") {
      o.report = true;
    } else if (arg == "--generate") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      const auto n = PositiveNumber(*v);
      if (!n || *n > 4) {
        error = fmt::format("--generate \"{}\" is not a group 1 to 4", *v);
        return std::nullopt;
      }
      o.generate = true;
      o.generator.group = static_cast<int>(*n);
    } else if (arg == "--size") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      int x = 0, y = 0, z = 0;
      char tail = 0;
      // The trailing %c is there to catch leftovers: "5x2x5" fills three fields and passes,
      // "5x2x5a" fills four and is refused, and "5x2" fills only two. The range tests run only
      // after exactly three fields were read.
      if (std::sscanf(v->c_str(), "%dx%dx%d%c", &x, &y, &z, &tail) != 3 || x < 2 || y < 2 ||
          z < 2 || x > 12 || y > 6 || z > 12) {
        error = fmt::format("--size \"{}\" is not XxYxZ with x and z 2 to 12, y 2 to 6", *v);
        return std::nullopt;
      }
      o.generator.sizeX = x;
      o.generator.sizeY = y;
      o.generator.sizeZ = z;
    } else if (arg == "--seed" || arg == "--threads" || arg == "--moves" || arg == "--specials" ||
               arg == "--starts" || arg == "--steps" || arg == "--keep" || arg == "--traps") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      // PositiveNumber refuses 0, yet 0 percent is a real target for --traps, so that one text is
      // let through by hand. It differs from leaving the option out, which keeps the default of -1
      // and its other meaning. The upper limit below also keeps the casts to int and unsigned
      // within range.
      const auto n = arg == "--traps" && *v == "0" ? 0 : PositiveNumber(*v);
      if (!n || *n > 1'000'000 || (arg == "--traps" && *n > 100)) {
        error = fmt::format("{} \"{}\" is not a positive number", arg, *v);
        return std::nullopt;
      }
      GenerateOptions& g = o.generator;
      if (arg == "--seed") g.seed = static_cast<uint64_t>(*n);
      if (arg == "--threads") g.threads = static_cast<unsigned>(*n);
      if (arg == "--moves") g.targetMoves = static_cast<std::size_t>(*n);
      if (arg == "--specials") g.maxSpecials = static_cast<int>(*n);
      if (arg == "--starts") g.starts = static_cast<int>(*n);
      if (arg == "--steps") g.steps = static_cast<int>(*n);
      if (arg == "--keep") g.keep = static_cast<int>(*n);
      if (arg == "--traps") g.targetTraps = static_cast<int>(*n);
    } else if (arg == "--build") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      o.build = true;
      // The source takes the place of the catalogue in `file`, so a plain argument after it is
      // refused as a second file.
      o.file = *v;
    } else if (arg == "--out") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      o.out = *v;
    } else if (arg == "--help" || arg == "-h") {
      // The empty message marks a request for help: main then prints the usage and returns 0.
      error.clear();
      return std::nullopt;
    } else if (!arg.empty() && arg[0] == '-') {
      error = fmt::format("unknown option {}", arg);
      return std::nullopt;
    } else if (o.file.empty()) {
      o.file = std::string(arg);
    } else {
      error = fmt::format("more than one catalogue given: {} and {}", o.file, arg);
      return std::nullopt;
    }
  }
  // Settled before the test for a missing file, because --generate is the one command that takes
  // none.
  if (o.generate) {
    if (!o.file.empty() || o.build || o.report || o.check || o.stage) {
      error = "--generate writes new stages; it takes no catalogue and no other command";
      return std::nullopt;
    }
    // --max-states can lower the generator's own limit but not raise it: 50,000 gives 50,000,
    // while 1,000,000 leaves the 200,000 of GenerateOptions. With the option absent, the smaller
    // of the two defaults counts.
    o.generator.maxStates = std::min(o.maxStates, o.generator.maxStates);
    return o;
  }
  if (o.file.empty()) {
    error = "no catalogue file given";
    return std::nullopt;
  }
  // From here on the tests sort out the commands that read a file. Once they pass, at most one of
  // build and report is set, and --check or --stage can only go with the plain catalogue run.
  if (o.report && (o.build || o.check || o.stage || o.stats)) {
    error = "--report measures every stage; --build, --check, --stage and --stats do not apply";
    return std::nullopt;
  }
  if (o.build && o.out.empty()) {
    error = "--build needs --out CATALOGUE";
    return std::nullopt;
  }
  if (o.build && (o.check || o.stage)) {
    error = "--build solves every stage; --check and --stage do not apply";
    return std::nullopt;
  }
  if (!o.build && !o.report && !o.out.empty()) {
    error = "--out belongs to --build or --report";
    return std::nullopt;
  }
  return o;
}

std::string SizeText(const StageData& s) {
  return fmt::format("{}x{}x{}", s.Size.x, s.Size.y, s.Size.z);
}

// Wraps PrepareStage so that its message starts with the file name. The old text of `error` is
// read while the new one is formatted and replaced only afterwards, so one string can serve for
// both.
std::optional<PuzzleStage> Prepare(const std::string& file, const StageData& authored,
                                   std::string& error) {
  auto stage = PrepareStage(authored, error);
  if (!stage) error = fmt::format("{}: {}", file, error);
  return stage;
}

// Gives the tail of a solved stage's line, starting with its own comma so that it can follow the
// shortest count directly. It is empty when the solver did not measure: without --stats, or when
// the state limit cut the search short and the figures would cover only part of the graph.
std::string StatsText(const PuzzleStage& stage, const SolveResult& r) {
  if (!r.measured) return "";
  const MechanicUse used = UsedMechanics(stage, r.solution);
  return fmt::format(", {} reachable, {} traps, {} clears within +2; fuses {}, cuts {}, lifts {}",
                     r.reachableStates, r.trapStates, r.nearShortestCount, used.fuses, used.cuts,
                     used.lifts);
}

// Prints one solved stage; false when it has none.
bool Report(const std::string& file, const StageData& s, const PuzzleStage& stage,
            const SolveResult& r, const std::string& note) {
  const std::string id = s.idSet.ToString();
  // Solved lines start with the stage id, failures with the file name. A state limit is worded
  // apart from a proven lack of solutions, since a higher limit may still find one.
  switch (r.status) {
    case SolveResult::Status::Solved:
      fmt::print("{}  size {}  {} moves  {}  {}  ({} states, {} shortest{}){}\n", id, SizeText(s),
                 r.solution.size(), InputInts(r.solution), InputTokens(r.solution), r.statesSeen,
                 r.shortestCount, StatsText(stage, r), note.empty() ? "" : "  - " + note);
      return true;
    case SolveResult::Status::NoSolution:
      fmt::print("{}: stage {}: no solution ({} states explored)\n", file, id, r.statesSeen);
      return false;
    case SolveResult::Status::StateLimit:
      fmt::print("{}: stage {}: no solution within {} states (raise --max-states)\n", file, id,
                 r.statesSeen);
      return false;
  }
  return false;
}

// Checks one stage's stored answer against the rules and the shortest solution.
bool CheckStage(const std::string& file, const StageData& s, const PuzzleStage& stage,
                const SolveResult& shortest) {
  const std::string where = fmt::format("{}: stage {}", file, s.idSet.ToString());
  // Plays the stored moves from the start. The tests below are separate, so one answer can be
  // reported for several reasons in a single run.
  const ReplayResult replay = Replay(stage, s.AnswerInputs);
  bool ok = true;
  if (replay.outcome != TurnOutcome::Cleared) {
    fmt::print("{}: stored answer {} does not clear: {} after move {}\n", where,
               InputTokens(s.AnswerInputs), TurnOutcomeName(replay.outcome),
               replay.endedAtMove ? replay.endedAtMove : s.AnswerInputs.size());
    ok = false;
  } else if (replay.endedAtMove != s.AnswerInputs.size()) {
    fmt::print("{}: stored answer clears at move {} of {}; the rest is never played\n", where,
               replay.endedAtMove, s.AnswerInputs.size());
    ok = false;
  }
  // A refused move leaves the state as it was, so an answer can hold one and still clear. It fails
  // the check all the same, as it adds a move that does nothing.
  if (!replay.refusedMoves.empty()) {
    fmt::print("{}: stored answer has moves the body cannot make (move {})\n", where,
               replay.refusedMoves.front());
    ok = false;
  }
  if (!replay.conflictMoves.empty()) {
    fmt::print("{}: stored answer cuts and lifts in one turn (move {})\n", where,
               replay.conflictMoves.front());
    ok = false;
  }
  // Lengths are compared only for an answer that passed everything above, and only when the solver
  // found a solution. A stored answer of 12 moves against a shortest of 10 fails; another route of
  // 10 passes, since only the length counts and not the moves.
  if (ok && shortest.status == SolveResult::Status::Solved &&
      s.AnswerInputs.size() > shortest.solution.size()) {
    fmt::print("{}: stored answer takes {} moves, the shortest takes {}: {}\n", where,
               s.AnswerInputs.size(), shortest.solution.size(), InputInts(shortest.solution));
    ok = false;
  }
  if (ok) fmt::print("{}: ok ({} moves)\n", s.idSet.ToString(), s.AnswerInputs.size());
  return ok;
}

// Decoration must leave the puzzle as it is: the figures with and without it are the same.
bool CheckDecoration(const std::string& file, const StageData& s, std::size_t maxStates) {
  bool decorated = false;
  for (BlockType t : s.BlockList) decorated = decorated || IsDecorative(t);
  // Without decoration there is nothing to compare, so the measuring is skipped.
  if (!decorated) return true;
  if (MeasureStage(s, maxStates).decorationNeutral) return true;
  fmt::print(
      "{}: stage {}: its decorative blocks change the puzzle (the figures differ without "
      "them)\n",
      file, s.idSet.ToString());
  return false;
}

std::optional<StageCatalogueData> LoadCatalogue(const std::string& path) {
  std::string error;
  auto catalogue = LoadStageCatalogue(path, error);
  if (!catalogue) fmt::print(stderr, "{}\n", error);
  return catalogue;
}

// Handles both the plain listing and --check. A stage that fails is reported and the loop goes on,
// so one run shows the trouble in all the chosen stages; `allWell` carries the verdict to the exit
// status.
int RunCatalogue(const Options& o) {
  auto catalogue = LoadCatalogue(o.file);
  if (!catalogue) return EXIT_BAD_ARGUMENTS;
  // Messages name the file without its directory, so the output does not depend on where the
  // catalogue lies.
  const std::string file = std::filesystem::path(o.file).filename().string();
  std::string error;
  bool allWell = true;
  bool found = false;
  for (const StageDataGroup& group : catalogue->stageDataGroups) {
    for (const StageData& s : group.stageDataList) {
      if (o.stage && !(s.idSet == *o.stage)) continue;
      found = true;
      if (o.check) {
        // Every reason is printed before the stage is skipped, and an unplayable stage never
        // reaches Prepare or the solver.
        const std::vector<std::string> reasons = UnplayableReasons(s);
        for (const std::string& why : reasons) {
          fmt::print("{}: stage {}: cannot be played: {}\n", file, s.idSet.ToString(), why);
        }
        if (!reasons.empty()) {
          allWell = false;
          continue;
        }
      }
      auto stage = Prepare(file, s, error);
      if (!stage) {
        fmt::print("{}\n", error);
        allWell = false;
        continue;
      }
      const SolveResult shortest = Solve(*stage, {o.maxStates, o.stats});
      if (o.check) {
        // Report is called here for its message alone. Without any solution the stored answer
        // fails in CheckStage by itself; after a state limit the answer is still replayed, but its
        // length has nothing to be compared with.
        if (shortest.status != SolveResult::Status::Solved) Report(file, s, *stage, shortest, "");
        // The call stands left of && on purpose: with `allWell` first, one failed stage would
        // short-circuit the checks, and their messages, for all the stages after it.
        allWell = CheckStage(file, s, *stage, shortest) && allWell;
        allWell = CheckDecoration(file, s, o.maxStates) && allWell;
      } else {
        allWell = Report(file, s, *stage, shortest, "") && allWell;
      }
    }
  }
  // A --stage that matches nothing counts as a bad argument; otherwise a mistyped id would end in
  // status 0 with nothing checked.
  if (o.stage && !found) {
    fmt::print(stderr, "{}: no stage {}\n", file, o.stage->ToString());
    return EXIT_BAD_ARGUMENTS;
  }
  return allWell ? 0 : EXIT_CHECK_FAILED;
}

// Writes a neighbour of the target and then renames it over the target, so a failed write leaves
// the old file as it was. The temporary name only adds ".tmp" to the path, which keeps both in one
// directory, where a rename needs no copying.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Stream output is buffered, so an error such as a full disk may show only on the flush;
    // testing the stream earlier could miss it. The end of this block then closes the file before
    // it is renamed.
    out.flush();
    if (!out) {
      fmt::print(stderr, "{}: cannot be written\n", temp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    fmt::print(stderr, "{}: cannot be replaced: {}\n", path, ec.message());
    return false;
  }
  return true;
}

int RunReport(const Options& o) {
  auto catalogue = LoadCatalogue(o.file);
  if (!catalogue) return EXIT_BAD_ARGUMENTS;
  const std::string file = std::filesystem::path(o.file).filename().string();
  bool ok = true;
  // `ok` is the report's verdict on the stages, not on the writing. The text is printed or saved
  // even when it is false, so the table shows which stages failed; a file that cannot be written
  // gives status 2 instead.
  const std::string text = DifficultyReport(*catalogue, file, o.maxStates, ok);
  if (o.out.empty()) {
    fmt::print("{}", text);
  } else if (!WriteFileAtomically(o.out, text)) {
    return EXIT_BAD_ARGUMENTS;
  }
  return ok ? 0 : EXIT_CHECK_FAILED;
}

// Prints the candidates as one JSON array on standard output. The message for an empty result goes
// to stderr, so what is piped on holds nothing but JSON. Candidates are numbered from 1, and the
// last one gets no comma.
int RunGenerate(const Options& o) {
  const std::vector<Candidate> found = Generate(o.generator);
  if (found.empty()) {
    fmt::print(stderr, "tw_solve: no layout of group {} solved; try another size or seed\n",
               o.generator.group);
    return EXIT_CHECK_FAILED;
  }
  fmt::print("[\n");
  for (std::size_t i = 0; i < found.size(); ++i) {
    fmt::print("{}{}\n", CandidateJson(found[i], o.generator.group, static_cast<int>(i) + 1),
               i + 1 < found.size() ? "," : "");
  }
  fmt::print("]\n");
  return 0;
}

// Solves each stage of the source, stores the solution as its answer and writes the catalogue only
// if all of them solved. Three gates stand before the target file: every stage solved, the text
// parses back, and the temporary file was written in full.
int RunBuild(const Options& o) {
  std::string error;
  auto source = LoadStageSource(o.file, error);
  if (!source) {
    fmt::print(stderr, "{}\n", error);
    return EXIT_BAD_ARGUMENTS;
  }
  const std::string file = std::filesystem::path(o.file).filename().string();
  bool allWell = true;
  // The references are not const because the answers go into the loaded source itself, which is
  // what gets written below.
  for (StageDataGroup& group : source->catalogue.stageDataGroups) {
    for (StageData& s : group.stageDataList) {
      auto stage = Prepare(file, s, error);
      if (!stage) {
        fmt::print("{}\n", error);
        allWell = false;
        continue;
      }
      const SolveResult r = Solve(*stage, {o.maxStates, o.stats});
      allWell = Report(file, s, *stage, r, source->notes[s.idSet.ToInt()]) && allWell;
      // For an unsolved stage this stores an empty answer. It never reaches a file, since
      // `allWell` is false by then and the run stops before writing.
      s.AnswerInputs = r.solution;
    }
  }
  if (!allWell) {
    fmt::print(stderr, "{}: not written: every stage needs a solution\n", o.out);
    return EXIT_CHECK_FAILED;
  }
  const std::string text = WriteStageCatalogue(source->catalogue);
  // What the game will read must load back as written.
  const std::string outName = std::filesystem::path(o.out).filename().string();
  if (!ParseStageCatalogue(text, outName, error)) {
    fmt::print(stderr, "{} (not written)\n", error);
    return EXIT_CHECK_FAILED;
  }
  if (!WriteFileAtomically(o.out, text)) return EXIT_BAD_ARGUMENTS;
  fmt::print("wrote {}\n", o.out);
  return 0;
}

}  // namespace

// ParseArguments has already refused mixed commands, so the order of the tests below decides
// nothing between them; a run with none of the three flags lists or checks a catalogue.
int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseArguments(argc, argv, error);
  if (!options) {
    if (!error.empty()) fmt::print(stderr, "tw_solve: {}\n", error);
    fmt::print(stderr, "{}", USAGE);
    return error.empty() ? 0 : EXIT_BAD_ARGUMENTS;
  }
  if (options->generate) return RunGenerate(*options);
  if (options->report) return RunReport(*options);
  return options->build ? RunBuild(*options) : RunCatalogue(*options);
}
