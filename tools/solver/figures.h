#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "game/solve/solver.h"
#include "game/stage_data/stage_data.h"

namespace tw::solver {

// The expanded stage the rules play on; nothing, with `error` naming the stage, when the
// stage does not fit the rules' state.
std::optional<PuzzleStage> PrepareStage(const StageData& authored, std::string& error);

// What the shortest solution makes use of.
struct MechanicUse {
  int fuses = 0;
  int cuts = 0;
  int lifts = 0;
};
MechanicUse UsedMechanics(const PuzzleStage& stage, const std::vector<InputType>& solution);

// How hard a stage is and what it cannot be cleared without: the solver's figures with the
// whole space explored, and the shortest clear once a mechanic is taken away.
struct StageFigures {
  SolveResult solved;  // measured
  MechanicUse used;
  bool hasCutters = false;
  bool hasLifts = false;
  bool hasSpines = false;
  // Shortest clear without any cutting turn, without any lift rising, and with every spine
  // made plain ground; nothing when there is no clear at all that way.
  std::optional<std::size_t> withoutCut;
  std::optional<std::size_t> withoutLift;
  std::optional<std::size_t> spinesAsGround;
  // The stage has purely decorative kinds, and the figures stay the same without them.
  bool hasDecoration = false;
  bool decorationNeutral = true;

  bool Solved() const { return solved.status == SolveResult::Status::Solved; }
  std::size_t Moves() const { return solved.solution.size(); }
  // Every shortest solution cuts / lifts; the spines make the shortest clear longer.
  bool NeedsCut() const;
  bool NeedsLift() const;
  bool NeedsSpines() const;
  double TrapShare() const;
};

// Solves the stage with everything measured. The figures of a stage that does not solve
// within `maxStates` say only that (Solved() is false).
StageFigures MeasureStage(const StageData& authored, std::size_t maxStates);

// Whether the kind only decorates (its template decides; the rules count it as solid).
bool IsDecorative(BlockType type);

// "fuse, cut 2, lift": what the shortest solution does.
std::string MechanicsText(const MechanicUse& used);
// "cut", "lift", "spines", joined by "+", or "-": what the stage cannot be cleared without.
std::string NeedsText(const StageFigures& f);

}  // namespace tw::solver
