#include "differential.h"

#include <fstream>
#include <ostream>
#include <random>
#include <system_error>

#include <unistd.h>

#include <fmt/format.h>

#include "game/flow/live_puzzle.h"
#include "game/model/direction.h"
#include "game/model/puzzle_state.h"
#include "game/model/turn_simulator.h"
#include "game/solve/solver.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_picture.h"
#include "headless_game.h"
#include "random_stage.h"
#include "stage_source.h"

namespace tw::differential {

namespace {

// The stages play as 9-1: no tutorial card and nothing else tied to the identifier.
constexpr IdSet STAGE_ID{9, 1, 0};

const GridPos DIRECTIONS[] = {Direction::XPlus, Direction::XMinus, Direction::ZPlus,
                              Direction::ZMinus};

const char* DirectionToken(const GridPos& d) {
  if (d == Direction::XPlus) return "+x";
  if (d == Direction::XMinus) return "-x";
  if (d == Direction::ZPlus) return "+z";
  return "-z";
}

RuleState FromSimulator(const PuzzleStage& stage, const PuzzleState& state) {
  RuleState s;
  s.player = state.player;
  s.partner = state.Partner();
  if (stage.FusionStart() && !state.fused) s.fusionBlock = state.fusion;
  for (size_t i = 0; i < stage.Cutters().size(); ++i) s.cuttersUp.push_back(state.IsCutterUp(i));
  for (size_t i = 0; i < stage.Lifts().size(); ++i) s.liftsUsed.push_back(state.IsLiftUsed(i));
  switch (state.status) {
    case PuzzleState::Status::Playing:
      s.status = RuleState::Status::Playing;
      break;
    case PuzzleState::Status::Dead:
      s.status = RuleState::Status::Dead;
      break;
    case PuzzleState::Status::Cleared:
      s.status = RuleState::Status::Cleared;
      break;
  }
  return s;
}

// One stage played on both sides until a clear, a disagreement or the last action.
class StageRun {
 public:
  // `solution`, when given, is followed most of the time, so that stages get cleared and
  // the bodies reach the cutters; without it the moves are random.
  StageRun(const PuzzleStage& stage, HeadlessGame& game, Figures& figures, std::mt19937& rng,
           std::vector<InputType> solution)
      : stage(stage),
        sim(stage),
        game(game),
        figures(figures),
        rng(rng),
        solution(std::move(solution)),
        state(PuzzleState::Initial(stage)) {}

  // The disagreement that ended the stage, if one did.
  std::optional<std::string> Play(int actions) {
    if (auto d = Compare("the start")) return d;
    for (int i = 0; i < actions && state.status != PuzzleState::Status::Cleared; ++i) {
      const double roll = Roll();
      const bool dead = state.status == PuzzleState::Status::Dead;
      std::optional<std::string> d;
      // Off the solution's path, an undo often takes the step back.
      const double undo = dead ? 0.7 : offPath > 0 && !solution.empty() ? 0.4 : 0.1;
      if (roll < undo) {
        d = Undo();
      } else if (roll < undo + (dead ? 0.15 : 0.03)) {
        d = Retry();
      } else {
        d = Move(ChooseMove());
      }
      if (d) return d;
    }
    return std::nullopt;
  }

  const std::vector<std::string>& Script() const { return script; }

 private:
  double Roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }

  // On the solution's path, mostly its next move. Otherwise mostly a move the body can make
  // and survive, sometimes any, so that refusals and deaths are compared too.
  GridPos ChooseMove() {
    if (offPath == 0 && pathPos < solution.size() && Roll() < 0.85) {
      return Direction::FromInputType(solution[pathPos]);
    }
    std::vector<GridPos> possible, safe;
    for (const GridPos& d : DIRECTIONS) {
      const TurnResult turn = sim.Play(state, d);
      if (turn.outcome == TurnOutcome::Refused) continue;
      possible.push_back(d);
      if (turn.outcome != TurnOutcome::Dead) safe.push_back(d);
    }
    const std::vector<GridPos> all(std::begin(DIRECTIONS), std::end(DIRECTIONS));
    const double roll = Roll();
    const std::vector<GridPos>& from = roll < 0.15 || possible.empty() ? all
                                       : roll < 0.3 || safe.empty()    ? possible
                                                                       : safe;
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
  }

  // Where the play stands on the solution's path, after a turn that moved.
  void Advance(GridPos direction) {
    if (offPath == 0 && pathPos < solution.size() &&
        direction == Direction::FromInputType(solution[pathPos])) {
      ++pathPos;
    } else {
      ++offPath;
    }
  }
  void StepBack() {
    if (offPath > 0) {
      --offPath;
    } else if (pathPos > 0) {
      --pathPos;
    }
  }

  std::optional<std::string> Move(GridPos direction) {
    const std::string name = DirectionToken(direction);
    const bool over = state.status != PuzzleState::Status::Playing;
    // A lost game plays no move; --moves passes over such a move too.
    if (!over) script.push_back(name);
    const int steps = game.UndoSteps();
    const TurnResult turn = sim.Play(state, direction);
    if (!game.Move(direction)) return "move " + name + ": the game's turn does not end";
    ++figures.turns;
    const bool gameMoved = game.UndoSteps() != steps;
    const bool simMoved = turn.outcome != TurnOutcome::Refused;
    if (simMoved) {
      history.push_back(state);
      state = turn.state;
      Advance(direction);
      Count(turn.events);
    } else {
      ++figures.refused;
    }
    if (gameMoved != simMoved) {
      return fmt::format("move {}: the game {} it, the simulator {} it", name,
                         gameMoved ? "plays" : "refuses", simMoved ? "plays" : "refuses");
    }
    return Compare("move " + name);
  }

  std::optional<std::string> Undo() {
    script.push_back("undo");
    if (!game.Undo()) return std::string("undo: a turn runs afterwards");
    ++figures.undos;
    if (!history.empty()) {
      state = history.back();
      history.pop_back();
      StepBack();
    }
    return Compare("undo");
  }

  std::optional<std::string> Retry() {
    script.push_back("retry");
    if (!game.Retry()) return std::string("retry: the stage does not come back into play");
    ++figures.retries;
    state = PuzzleState::Initial(stage);
    history.clear();
    pathPos = 0;
    offPath = 0;
    return Compare("retry");
  }

  void Count(const TurnEvents& e) {
    figures.fusions += (e.fusedAfterGravity ? 1 : 0) + (e.fusedAfterActions ? 1 : 0);
    figures.cuts += e.cut ? 1 : 0;
    figures.lifts += e.liftsRisen != 0 ? 1 : 0;
    figures.spineKills += e.spined ? 1 : 0;
    figures.fallOuts += e.fellOut ? 1 : 0;
    figures.clears += e.reachedGoal && !e.spined && !e.fellOut ? 1 : 0;
    figures.cutAndLift += e.conflict ? 1 : 0;
  }

  std::optional<std::string> Compare(const std::string& after) {
    std::string errors;
    for (const std::string& e : game.TakeErrors()) {
      // Without a fusion block every fusion check looks the missing block up and says so.
      if (!stage.FusionStart() && e == "blockが見つかりません") continue;
      errors += (errors.empty() ? "" : "; ") + e;
    }
    if (!errors.empty()) return fmt::format("after {}: the game logged errors: {}", after, errors);
    const RuleState expected = FromSimulator(stage, state);
    const RuleState actual = game.Read();
    if (actual != expected) {
      return fmt::format("after {}:\n    game      {}\n    simulator {}", after, Describe(actual),
                         Describe(expected));
    }
    // The hint searches from the position it reads off the live models; the clear's
    // animation moves the body on after the turn.
    if (state.status != PuzzleState::Status::Cleared) {
      const std::optional<PuzzleState> live = LivePuzzle::State(stage);
      if (!live) return fmt::format("after {}: the hint reads no position", after);
      if (*live != state) {
        return fmt::format("after {}:\n    hint reads {}\n    simulator  {}", after,
                           Describe(FromSimulator(stage, *live)), Describe(expected));
      }
    }
    std::string faults;
    for (const std::string& f : game.SceneFaults()) faults += (faults.empty() ? "" : "; ") + f;
    if (!faults.empty())
      return fmt::format("after {}: the scene shows otherwise: {}", after, faults);
    return std::nullopt;
  }

  const PuzzleStage& stage;
  const TurnSimulator sim;
  HeadlessGame& game;
  Figures& figures;
  std::mt19937& rng;
  const std::vector<InputType> solution;
  PuzzleState state;
  std::vector<PuzzleState> history;
  std::vector<std::string> script;
  size_t pathPos = 0;  // solution moves played while on its path
  int offPath = 0;     // turns played since leaving it
};

std::string Join(const std::vector<std::string>& tokens) {
  std::string text;
  for (const std::string& t : tokens) text += (text.empty() ? "" : " ") + t;
  return text;
}

void Save(const std::filesystem::path& dir, int number, const StageData& stage,
          Disagreement& found) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  StageCatalogueData catalogue;
  catalogue.stageDataGroups.push_back({stage.idSet.groupId, {stage}});
  catalogue.stageColorGroups.push_back(
      {stage.idSet.groupId, {StageColorData{.idSet = stage.idSet}}});
  const std::filesystem::path file = dir / fmt::format("stage-{}.json", number);
  std::ofstream(file) << solver::WriteStageCatalogue(catalogue);
  found.what +=
      fmt::format("\n  replay: tumbleweld --headless --stages {} --stage {} --moves \"{}\" --trace",
                  file.string(), stage.idSet.ToString(), found.moves);
}

}  // namespace

Figures Run(const Options& options, std::ostream& log) {
  Figures figures;
  // One folder per process: runs of the same seed at once (two checkouts testing on one
  // machine) would otherwise play each other's saved stage records.
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() /
      fmt::format("tw-differential-{}-{}", options.seed, static_cast<long>(getpid()));
  {
    HeadlessGame game(dataDir);
    for (int number = 1; number <= options.stages; ++number) {
      if (options.only && *options.only != number) continue;
      // Each stage has its own stream of chances, so one can be replayed alone.
      std::seed_seq seeds{options.seed, static_cast<uint32_t>(number)};
      std::mt19937 rng(seeds);
      const std::vector<std::vector<std::string>> layers = RandomStagePicture(rng);
      std::string error;
      const std::optional<StagePicture> picture = ParseStagePicture(layers, error);
      StageData authored = picture ? picture->ToStageData() : StageData{};
      authored.idSet = STAGE_ID;
      StageData initialized = authored;
      initialized.Initialize();
      const std::optional<PuzzleStage> stage =
          picture ? PuzzleStage::FromStageData(initialized, error) : std::nullopt;
      if (!stage) {
        figures.disagreements.push_back({number, DescribeStagePicture(layers), "", error});
        continue;
      }
      ++figures.stages;
      std::optional<std::string> what;
      if (!game.Start(authored)) {
        what = "the stage does not come into play";
      } else {
        // Half the stages follow a shortest solution when there is one.
        std::vector<InputType> solution;
        if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
          const solver::SolveResult solved = solver::Solve(*stage, {.maxStates = 200'000});
          if (solved.status == solver::SolveResult::Status::Solved) solution = solved.solution;
        }
        StageRun run(*stage, game, figures, rng, std::move(solution));
        what = run.Play(options.actions);
        if (what) {
          Disagreement found{number, DescribeStagePicture(layers), Join(run.Script()), *what};
          if (options.saveDir) Save(*options.saveDir, number, authored, found);
          log << fmt::format("stage {}: {}\n{}  moves: {}\n", number, found.what, found.picture,
                             found.moves);
          figures.disagreements.push_back(std::move(found));
        }
      }
      figures.frames += game.Frames();
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return figures;
}

std::string Summary(const Figures& f) {
  return fmt::format(
      "{} stages, {} turns compared ({} refused), {} undos, {} retries, {} frames\n"
      "  events: {} fusions, {} cuts, {} lifts, {} spine kills, {} fall-outs, {} clears, "
      "{} cut-and-lift turns\n"
      "  disagreements: {}\n",
      f.stages, f.turns, f.refused, f.undos, f.retries, f.frames, f.fusions, f.cuts, f.lifts,
      f.spineKills, f.fallOuts, f.clears, f.cutAndLift, f.disagreements.size());
}

}  // namespace tw::differential
