// tw_solve: shortest solutions and stored-answer checks for a stage catalogue, and the
// build step that turns the hand-drawn stage source into the catalogue the game reads.
//
//   tw_solve [--stage G-S[-N]] [--check] [--stats] [--max-states N] CATALOGUE
//   tw_solve --build SOURCE --out CATALOGUE [--stats] [--max-states N]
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

#include "game/model/direction.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_playability.h"
#include "solver.h"
#include "stage_source.h"

namespace {

using namespace tw;
using namespace tw::solver;

constexpr int EXIT_CHECK_FAILED = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

const char* USAGE =
    "usage: tw_solve [--stage G-S[-N]] [--check] [--stats] [--max-states N] CATALOGUE\n"
    "       tw_solve --build SOURCE --out CATALOGUE [--stats] [--max-states N]\n";

struct Options {
  std::string file;
  std::optional<IdSet> stage;
  bool check = false;
  bool stats = false;
  bool build = false;
  std::string out;
  std::size_t maxStates = SolveOptions{}.maxStates;
};

std::optional<Options> ParseArguments(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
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
      try {
        std::size_t used = 0;
        const long long n = std::stoll(*v, &used);
        if (used != v->size() || n <= 0) throw std::invalid_argument(*v);
        o.maxStates = static_cast<std::size_t>(n);
      } catch (const std::exception&) {
        error = fmt::format("--max-states \"{}\" is not a positive number", *v);
        return std::nullopt;
      }
    } else if (arg == "--build") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      o.build = true;
      o.file = *v;
    } else if (arg == "--out") {
      auto v = value(arg);
      if (!v) return std::nullopt;
      o.out = *v;
    } else if (arg == "--help" || arg == "-h") {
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
  if (o.file.empty()) {
    error = "no catalogue file given";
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
  if (!o.build && !o.out.empty()) {
    error = "--out belongs to --build";
    return std::nullopt;
  }
  return o;
}

std::string SizeText(const StageData& s) {
  return fmt::format("{}x{}x{}", s.Size.x, s.Size.y, s.Size.z);
}

std::optional<PuzzleStage> Prepare(const std::string& file, const StageData& authored,
                                   std::string& error) {
  StageData copy = authored;
  copy.Initialize();
  std::string why;
  auto stage = PuzzleStage::FromStageData(copy, why);
  if (!stage) error = fmt::format("{}: stage {}: {}", file, authored.idSet.ToString(), why);
  return stage;
}

// Says when a stage uses block kinds whose solidity the templates decide.
void WarnDecorative(const std::string& file, const StageData& s) {
  for (BlockType t : s.BlockList) {
    if (static_cast<int>(t) >= 1000 && t != BlockType::GoalBlock) {
      fmt::print(stderr, "{}: stage {}: warning: {} is counted as solid; its template decides\n",
                 file, s.idSet.ToString(), BlockTypeName(t));
      return;
    }
  }
}

std::string StatsText(const PuzzleStage& stage, const SolveResult& r) {
  if (!r.measured) return "";
  // What the shortest solution makes use of.
  int fusions = 0, cuts = 0, lifts = 0;
  const TurnSimulator sim(stage);
  PuzzleState state = PuzzleState::Initial(stage);
  for (InputType input : r.solution) {
    const TurnResult turn = sim.Play(state, Direction::FromInputType(input));
    fusions += turn.events.fusedAfterGravity + turn.events.fusedAfterActions;
    cuts += turn.events.cut;
    lifts += turn.events.liftsRisen != 0;
    state = turn.state;
  }
  return fmt::format(", {} reachable, {} traps, {} clears within +2; fuses {}, cuts {}, lifts {}",
                     r.reachableStates, r.trapStates, r.nearShortestCount, fusions, cuts, lifts);
}

// Prints one solved stage; false when it has none.
bool Report(const std::string& file, const StageData& s, const PuzzleStage& stage,
            const SolveResult& r, const std::string& note) {
  const std::string id = s.idSet.ToString();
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
  if (ok && shortest.status == SolveResult::Status::Solved &&
      s.AnswerInputs.size() > shortest.solution.size()) {
    fmt::print("{}: stored answer takes {} moves, the shortest takes {}: {}\n", where,
               s.AnswerInputs.size(), shortest.solution.size(), InputInts(shortest.solution));
    ok = false;
  }
  if (ok) fmt::print("{}: ok ({} moves)\n", s.idSet.ToString(), s.AnswerInputs.size());
  return ok;
}

int RunCatalogue(const Options& o) {
  std::string error;
  auto catalogue = LoadStageCatalogue(o.file, error);
  if (!catalogue) {
    fmt::print(stderr, "{}\n", error);
    return EXIT_BAD_ARGUMENTS;
  }
  const std::string file = std::filesystem::path(o.file).filename().string();
  bool allWell = true;
  bool found = false;
  for (const StageDataGroup& group : catalogue->stageDataGroups) {
    for (const StageData& s : group.stageDataList) {
      if (o.stage && !(s.idSet == *o.stage)) continue;
      found = true;
      if (o.check) {
        const std::vector<std::string> reasons = UnplayableReasons(s);
        for (const std::string& why : reasons) {
          fmt::print("{}: stage {}: cannot be played: {}\n", file, s.idSet.ToString(), why);
        }
        if (!reasons.empty()) {
          allWell = false;
          continue;
        }
      }
      WarnDecorative(file, s);
      auto stage = Prepare(file, s, error);
      if (!stage) {
        fmt::print("{}\n", error);
        allWell = false;
        continue;
      }
      const SolveResult shortest = Solve(*stage, {o.maxStates, o.stats});
      if (o.check) {
        if (shortest.status != SolveResult::Status::Solved) Report(file, s, *stage, shortest, "");
        allWell = CheckStage(file, s, *stage, shortest) && allWell;
      } else {
        allWell = Report(file, s, *stage, shortest, "") && allWell;
      }
    }
  }
  if (o.stage && !found) {
    fmt::print(stderr, "{}: no stage {}\n", file, o.stage->ToString());
    return EXIT_BAD_ARGUMENTS;
  }
  return allWell ? 0 : EXIT_CHECK_FAILED;
}

int RunBuild(const Options& o) {
  std::string error;
  auto source = LoadStageSource(o.file, error);
  if (!source) {
    fmt::print(stderr, "{}\n", error);
    return EXIT_BAD_ARGUMENTS;
  }
  const std::string file = std::filesystem::path(o.file).filename().string();
  bool allWell = true;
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
  const std::string temp = o.out + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      fmt::print(stderr, "{}: cannot be written\n", temp);
      return EXIT_BAD_ARGUMENTS;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, o.out, ec);
  if (ec) {
    fmt::print(stderr, "{}: cannot be replaced: {}\n", o.out, ec.message());
    return EXIT_BAD_ARGUMENTS;
  }
  fmt::print("wrote {}\n", o.out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseArguments(argc, argv, error);
  if (!options) {
    if (!error.empty()) fmt::print(stderr, "tw_solve: {}\n", error);
    fmt::print(stderr, "{}", USAGE);
    return error.empty() ? 0 : EXIT_BAD_ARGUMENTS;
  }
  return options->build ? RunBuild(*options) : RunCatalogue(*options);
}
