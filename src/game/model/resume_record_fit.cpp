/*
 * Replays a saved run's moves on the turn rules and returns the first disagreement with the record
 * as text, or nothing when there is none. The stage definition becomes a PuzzleStage,
 * TurnSimulator plays the moves on it, and the state after one move is the start of the next. The
 * final state is then compared with the recorded body and loss flag.
 */
#include "game/model/resume_record_fit.h"

#include <fmt/format.h>

#include "game/model/direction.h"
#include "game/model/puzzle_state.h"
#include "game/model/turn_simulator.h"

namespace tw {

namespace {

std::string CellText(const GridPos& p) {
  return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}

std::string BodyText(const GridPos& player, const OptionalGridPos& partner, bool gameOver) {
  std::string text = "player " + CellText(player);
  text += partner ? ", partner " + CellText(*partner) : std::string(", no partner");
  if (gameOver) text += ", lost";
  return text;
}

}  // namespace

std::optional<std::string> ResumeRecordMisfit(const ResumeRecord& record,
                                              const StageData& initialized) {
  if (record.stage != initialized.idSet) {
    return fmt::format("it is for stage {}, not {}", record.stage.ToString(),
                       initialized.idSet.ToString());
  }
  std::string error;
  const std::optional<PuzzleStage> stage = PuzzleStage::FromStageData(initialized, error);
  if (!stage) return "the stage cannot be played on the turn rules: " + error;
  const TurnSimulator rules(*stage);
  PuzzleState state = PuzzleState::Initial(*stage);
  // With no moves the loop is skipped, so the record must then give the spawn cell, no partner and
  // no loss.
  for (size_t i = 0; i < record.moves.size(); ++i) {
    const InputType input = record.moves[i];
    const TurnResult turn = rules.Play(state, Direction::FromInputType(input));
    const std::string which = fmt::format("move {} ({})", i + 1, InputTypeName(input));
    switch (turn.outcome) {
      case TurnOutcome::Refused:
        return which + " is refused";
      case TurnOutcome::Cleared:
        return which + " clears the stage";
      case TurnOutcome::Dead:
        // With three moves, a loss on the third passes (3 < 3 is false), while a loss on the
        // second is a misfit.
        if (i + 1 < record.moves.size()) return which + " loses the stage before the last move";
        break;
      case TurnOutcome::Moved:
        break;
    }
    // A losing last move also gets here through its break, so the comparison below reads the state
    // after it.
    state = turn.state;
  }
  const bool lost = state.status == PuzzleState::Status::Dead;
  if (state.player != record.player || state.Partner() != record.partner ||
      lost != record.gameOver) {
    return fmt::format("the moves end at {}, the record says {}",
                       BodyText(state.player, state.Partner(), lost),
                       BodyText(record.player, record.partner, record.gameOver));
  }
  return std::nullopt;
}

}  // namespace tw
