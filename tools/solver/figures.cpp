/*
 * Measures a stage by solving it several times and comparing the answers. MeasureStage first
 * solves the stage with full measuring and stops there if that finds no solution. It then replays
 * the solution to count mechanics, and solves again with cutting or lifting switched off, with
 * spines swapped for plain blocks, and with decoration removed. The StageFigures queries only
 * compare those stored results, so they mean something only after MeasureStage has filled them.
 */
#include "figures.h"

#include <fmt/format.h>

#include "game/model/direction.h"

namespace tw::solver {

namespace {

bool Has(const StageData& s, BlockType type) {
  for (BlockType t : s.BlockList) {
    if (t == type) return true;
  }
  return false;
}

// The same authored stage with some kinds swapped for others.
StageData Replaced(const StageData& s, bool (*matches)(BlockType), BlockType with) {
  StageData copy = s;
  for (BlockType& t : copy.BlockList) {
    if (matches(t)) t = with;
  }
  return copy;
}

// Gives nothing both when the stage cannot be prepared and when the search ends in any status but
// Solved. The length is the only result kept, so callers pass options without measuring.
std::optional<std::size_t> ShortestOf(const StageData& authored, SolveOptions options) {
  std::string error;
  const auto stage = PrepareStage(authored, error);
  if (!stage) return std::nullopt;
  const SolveResult r = Solve(*stage, options);
  if (r.status != SolveResult::Status::Solved) return std::nullopt;
  return r.solution.size();
}

// Solutions are compared by length, not move by move; the state counts and the graph digest carry
// the rest of the comparison.
bool SameFigures(const SolveResult& a, const SolveResult& b) {
  return a.status == b.status && a.solution.size() == b.solution.size() &&
         a.measured == b.measured && a.reachableStates == b.reachableStates &&
         a.trapStates == b.trapStates && a.nearShortestCount == b.nearShortestCount &&
         a.shortestCount == b.shortestCount && a.graphDigest == b.graphDigest;
}

// A stage that needs a mechanic has no clear without it, or only a longer one.
bool LongerWithout(const std::optional<std::size_t>& without, std::size_t moves) {
  // For a stage of 12 moves, a clear of 12 without the mechanic gives false, while 13 or no clear
  // gives true.
  return !without || *without > moves;
}

}  // namespace

std::optional<PuzzleStage> PrepareStage(const StageData& authored, std::string& error) {
  // Initialize changes the stage it is called on, so it runs on a copy and the authored data stays
  // as written.
  StageData copy = authored;
  copy.Initialize();
  std::string why;
  auto stage = PuzzleStage::FromStageData(copy, why);
  if (!stage) error = fmt::format("stage {}: {}", authored.idSet.ToString(), why);
  return stage;
}

MechanicUse UsedMechanics(const PuzzleStage& stage, const std::vector<InputType>& solution) {
  MechanicUse used;
  const TurnSimulator sim(stage);
  PuzzleState state = PuzzleState::Initial(stage);
  for (InputType input : solution) {
    const TurnResult turn = sim.Play(state, Direction::FromInputType(input));
    // Fusing is reported at two points of a turn, and both add to the same count.
    used.fuses += turn.events.fusedAfterGravity + turn.events.fusedAfterActions;
    used.cuts += turn.events.cut;
    // Adds one per turn in which something rose, however many lifts rose together.
    used.lifts += turn.events.liftsRisen != 0;
    state = turn.state;
  }
  return used;
}

// Depends on the order of the BlockType enum: every kind from DiffBallBlock onwards counts, except
// the goal. A playable kind added after it would be taken for decoration unless it is excluded
// here too.
bool IsDecorative(BlockType type) {
  return static_cast<int>(type) >= static_cast<int>(BlockType::DiffBallBlock) &&
         type != BlockType::GoalBlock;
}

StageFigures MeasureStage(const StageData& authored, std::size_t maxStates) {
  StageFigures f;
  std::string error;
  const auto stage = PrepareStage(authored, error);
  if (!stage) return f;
  SolveOptions options{.maxStates = maxStates, .measure = true};
  f.solved = Solve(*stage, options);
  if (!f.Solved()) return f;
  f.used = UsedMechanics(*stage, f.solved.solution);

  // The comparison solves need only a length, so they keep the state limit but leave measuring
  // off.
  SolveOptions plain{.maxStates = maxStates};
  f.hasCutters = Has(authored, BlockType::CutterBlock);
  f.hasLifts = Has(authored, BlockType::LiftBlock);
  f.hasSpines = Has(authored, BlockType::SpineBlock);
  if (f.hasCutters) {
    SolveOptions o = plain;
    o.allowCut = false;
    f.withoutCut = ShortestOf(authored, o);
  }
  if (f.hasLifts) {
    SolveOptions o = plain;
    o.allowLift = false;
    f.withoutLift = ShortestOf(authored, o);
  }
  if (f.hasSpines) {
    // The swap is made on the authored blocks, so PrepareStage builds the changed stage from
    // scratch.
    f.spinesAsGround =
        ShortestOf(Replaced(
                       authored, [](BlockType t) { return t == BlockType::SpineBlock; },
                       BlockType::NormalBlock),
                   plain);
  }
  for (BlockType t : authored.BlockList) f.hasDecoration = f.hasDecoration || IsDecorative(t);
  if (f.hasDecoration) {
    const StageData bare = Replaced(authored, IsDecorative, BlockType::Empty);
    const auto bareStage = PrepareStage(bare, error);
    // Solves with the measuring options again, because SameFigures compares measured values too. A
    // bare stage that cannot be prepared counts as not neutral.
    f.decorationNeutral = bareStage && SameFigures(f.solved, Solve(*bareStage, options));
  }
  return f;
}

bool StageFigures::NeedsCut() const {
  return Solved() && hasCutters && LongerWithout(withoutCut, Moves());
}

bool StageFigures::NeedsLift() const {
  return Solved() && hasLifts && LongerWithout(withoutLift, Moves());
}

bool StageFigures::NeedsSpines() const {
  // Plain ground keeps every clear that never rests on a spine, so it is never longer.
  return Solved() && hasSpines && spinesAsGround && *spinesAsGround < Moves();
}

double StageFigures::TrapShare() const {
  // Without measuring there are no counts to divide, and zero states would divide by zero. With 30
  // trap states out of 120 the share is 0.25.
  if (!solved.measured || solved.reachableStates == 0) return 0.0;
  return static_cast<double>(solved.trapStates) / static_cast<double>(solved.reachableStates);
}

std::string MechanicsText(const MechanicUse& used) {
  std::string text;
  auto add = [&](const char* name, int n) {
    if (n == 0) return;
    if (!text.empty()) text += ", ";
    text += n == 1 ? std::string(name) : fmt::format("{} {}", name, n);
  };
  add("fuse", used.fuses);
  add("cut", used.cuts);
  add("lift", used.lifts);
  return text.empty() ? "-" : text;
}

std::string NeedsText(const StageFigures& f) {
  std::string text;
  auto add = [&](bool needed, const char* name) {
    if (!needed) return;
    if (!text.empty()) text += "+";
    text += name;
  };
  add(f.NeedsCut(), "cut");
  add(f.NeedsLift(), "lift");
  add(f.NeedsSpines(), "spines");
  return text.empty() ? "-" : text;
}

}  // namespace tw::solver
