/*
 * Measures each stage of a catalogue and renders the figures as two Markdown tables, one row per
 * stage and one per group. DifficultyReport writes the stage rows as it measures and keeps the
 * solved ones aside by group; GroupSummary later condenses each group into ranges and its first
 * and last main stage. Stages without full figures get a short row, a message on stderr and no
 * place in the summary. The verdict goes back through `ok`, while the text is returned either way.
 */
#include "report.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "figures.h"

namespace tw::solver {

namespace {

// A solved stage's figures kept beside its id, because the summary needs the id to tell main
// stages from sub-stages.
struct Row {
  IdSet id;
  StageFigures figures;
};

// Smallest and largest value as one cell: 7, 10, 8 gives "7-10" and a single 7 gives "7". The dash
// for an empty list also keeps minmax_element's end iterators from being read.
std::string Range(const std::vector<std::size_t>& values) {
  if (values.empty()) return "-";
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  return *lo == *hi ? fmt::format("{}", *lo) : fmt::format("{}-{}", *lo, *hi);
}

std::string Brief(const Row& r) {
  return fmt::format("{} ({} moves, {} states)", r.id.ToString(), r.figures.Moves(),
                     r.figures.solved.reachableStates);
}

// Splits the rows by sub-stage id, where 0 marks a main stage. First and last go by the stage
// number and not by the place in the list, so the order of the catalogue does not matter. A group
// with no solved stage still gets its line, with 0 and dashes.
std::string GroupSummary(int group, const std::vector<Row>& rows) {
  std::vector<std::size_t> moves, states, subMoves, subStates;
  const Row* first = nullptr;
  const Row* lastMain = nullptr;
  for (const Row& r : rows) {
    if (r.id.subStageId == 0) {
      moves.push_back(r.figures.Moves());
      states.push_back(r.figures.solved.reachableStates);
      if (!first || r.id.stageId < first->id.stageId) first = &r;
      if (!lastMain || r.id.stageId > lastMain->id.stageId) lastMain = &r;
    } else {
      subMoves.push_back(r.figures.Moves());
      subStates.push_back(r.figures.solved.reachableStates);
    }
  }
  return fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} |\n", group, moves.size(),
                     Range(moves), Range(states), first ? Brief(*first) : "-",
                     lastMain ? Brief(*lastMain) : "-", Range(subMoves), Range(subStates));
}

}  // namespace

std::string DifficultyReport(const StageCatalogueData& catalogue, const std::string& file,
                             std::size_t maxStates, bool& ok) {
  // Set here, so whatever the caller had in `ok` is overwritten; from now on it can only turn
  // false.
  ok = true;
  std::string text =
      "# Stage difficulty\n\n"
      "Written by `tw_solve --report` from the shipped catalogue; a test requires it to match.\n"
      "Moves: the shortest clear. States: every state reachable while playing; traps: those\n"
      "from which no clear is reachable without undo. Within +2: clearing move sequences at\n"
      "most two moves longer than the shortest (many means trying moves works). Uses: what\n"
      "the shortest solution does. Needs: what no clear as short exists without (every\n"
      "shortest solution cuts or lifts; the spines make the clear longer than plain ground\n"
      "would).\n\n"
      "| stage | moves | states | traps | traps % | within +2 | uses | needs |\n"
      "|---|---:|---:|---:|---:|---:|---|---|\n";
  std::vector<std::pair<int, std::vector<Row>>> groups;
  for (const StageDataGroup& group : catalogue.stageDataGroups) {
    std::vector<Row> rows;
    for (const StageData& s : group.stageDataList) {
      Row row{s.idSet, MeasureStage(s, maxStates)};
      const StageFigures& f = row.figures;
      // Both tests are needed: a stage can be solved and still unmeasured when the state limit
      // stopped the search after its first clear, and its trap and state counts would then mean
      // nothing.
      if (!f.Solved() || !f.solved.measured) {
        text += fmt::format("| {} | no solution within {} states | | | | | | |\n",
                            s.idSet.ToString(), maxStates);
        fmt::print(stderr, "{}: stage {}: no solution within {} states\n", file, s.idSet.ToString(),
                   maxStates);
        ok = false;
        continue;
      }
      // Unlike a missing solution, this keeps the stage in the table, since its figures are
      // complete; only the verdict changes.
      if (!f.decorationNeutral) {
        fmt::print(stderr, "{}: stage {}: its decoration changes the solver's figures\n", file,
                   s.idSet.ToString());
        ok = false;
      }
      // The trap share is a fraction shown as a whole percent: 0.256 becomes 26.
      text += fmt::format("| {} | {} | {} | {} | {:.0f} | {} | {} | {} |\n", s.idSet.ToString(),
                          f.Moves(), f.solved.reachableStates, f.solved.trapStates,
                          100.0 * f.TrapShare(), f.solved.nearShortestCount, MechanicsText(f.used),
                          NeedsText(f));
      // `f` refers into `row`, so the row may be moved away only once its text has been written.
      rows.push_back(std::move(row));
    }
    groups.emplace_back(group.id, std::move(rows));
  }
  text +=
      "\n## Per group\n\n"
      "| group | main stages | moves | states | first | last main | sub-stage moves | "
      "sub-stage states |\n"
      "|---|---:|---|---|---|---|---|---|\n";
  // The summaries wait until the stage table is complete, which is why the rows were collected in
  // `groups`.
  for (const auto& [id, rows] : groups) text += GroupSummary(id, rows);
  return text;
}

}  // namespace tw::solver
