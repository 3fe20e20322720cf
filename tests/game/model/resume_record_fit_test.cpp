/*
 * Checks that ResumeRecordMisfit accepts a saved record only if replaying its moves on the given
 * stage leads to the state it stores, and otherwise returns a text that tells what is wrong.
 * Initialized turns drawn layers into stage data, and Played runs the moves through TurnSimulator
 * to produce a matching record. A case may then alter that record before the check, or supply
 * moves that cannot be replayed to the end.
 */
#include "game/model/resume_record_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/model/direction.h"
#include "game/model/puzzle_state.h"
#include "game/model/turn_simulator.h"
#include "game/stage_data/stage_picture.h"

namespace tw {
namespace {

using I = InputType;

// Stage 1-1 drawn as `layers`, expanded as the loader does.
StageData Initialized(const std::vector<std::string>& layers) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& layer : layers) rows.push_back(StagePictureRows(layer));
  std::string error;
  const std::optional<StagePicture> picture = ParseStagePicture(rows, error);
  // Not fatal, because GoogleTest's fatal checks work only in functions that return void. The next
  // line therefore falls back to empty stage data.
  EXPECT_TRUE(picture) << error;
  StageData stage = picture ? picture->ToStageData() : StageData{};
  // Played copies this id into the record, so record and stage agree unless a case changes it.
  stage.idSet = {1, 1, 0};
  stage.Initialize();
  return stage;
}

// The record the moves leave when played up to the first one that ends the stage.
ResumeRecord Played(const StageData& stage, const std::vector<InputType>& moves) {
  std::string error;
  const std::optional<PuzzleStage> rules = PuzzleStage::FromStageData(stage, error);
  EXPECT_TRUE(rules) << error;
  ResumeRecord record;
  record.stage = stage.idSet;
  // The full list is kept even if the loop below stops early; that is how a case gets a record
  // with a refused move in it.
  record.moves = moves;
  if (!rules) return record;
  PuzzleState state = PuzzleState::Initial(*rules);
  for (InputType input : moves) {
    const TurnResult turn = TurnSimulator(*rules).Play(state, Direction::FromInputType(input));
    // Leaving here keeps the state of the last accepted turn, which then fills the record.
    if (turn.outcome == TurnOutcome::Refused) break;
    state = turn.state;
  }
  record.player = state.player;
  record.partner = state.Partner();
  record.gameOver = state.status == PuzzleState::Status::Dead;
  return record;
}

TEST(ResumeRecordFitTest, ARecordFitsOnlyWhenItsMovesPlayToItsEndOnTheStageItNames) {
  // Fused after one move, upright after two; a third tips onto the spine.
  const std::vector<std::string> spine = {"####S", "P.F.."};
  // Upright on the goal after two moves.
  const std::vector<std::string> goal = {"###G", "P.F."};
  // A wall beside the spawn cell and beside the cell in front of it.
  const std::vector<std::string> wall = {"###\n###", "P#.\n.#."};
  struct Case {
    const char* name;
    std::vector<std::string> layers;
    std::vector<InputType> moves;
    // Does nothing by default, so the test can call it for every case; calling an empty
    // std::function would throw.
    std::function<void(ResumeRecord&)> change = [](ResumeRecord&) {};
    std::optional<std::string> mentions = std::nullopt;  // nothing: it fits
  };
  // Moves are numbered from 1 in the messages. Losing the stage is accepted only on the last move:
  // three XPlus on the spine stage fit, but with XMinus added the same third move is reported.
  // Clearing is reported even on the last move. The later cases replay without trouble and differ
  // only in the stored player, partner or gameOver.
  const Case cases[] = {
      {.name = "no moves", .layers = spine, .moves = {}},
      {.name = "fused and upright", .layers = spine, .moves = {I::XPlus, I::XPlus}},
      {.name = "lost by the last move", .layers = spine, .moves = {I::XPlus, I::XPlus, I::XPlus}},
      {.name = "another stage",
       .layers = spine,
       .moves = {I::XPlus},
       .change =
           [](ResumeRecord& r) {
             r.stage = {9, 9, 0};
           },
       .mentions = "stage 9-9"},
      {.name = "a refused move",
       .layers = wall,
       .moves = {I::XPlus},
       .mentions = "move 1 (XPlus) is refused"},
      {.name = "a refused move after a good one",
       .layers = wall,
       .moves = {I::ZPlus, I::XPlus},
       .mentions = "move 2 (XPlus) is refused"},
      {.name = "a move that clears",
       .layers = goal,
       .moves = {I::XPlus, I::XPlus},
       .mentions = "move 2 (XPlus) clears the stage"},
      {.name = "a move after the stage was lost",
       .layers = spine,
       .moves = {I::XPlus, I::XPlus, I::XPlus, I::XMinus},
       .mentions = "move 3 (XPlus) loses the stage before the last move"},
      {.name = "the player elsewhere",
       .layers = spine,
       .moves = {I::XPlus, I::XPlus},
       .change = [](ResumeRecord& r) { r.player.x += 1; },
       .mentions = "the moves end at"},
      {.name = "no partner where the moves fuse",
       .layers = spine,
       .moves = {I::XPlus},
       .change = [](ResumeRecord& r) { r.partner.reset(); },
       .mentions = "the record says player"},
      {.name = "lost where the moves are not",
       .layers = spine,
       .moves = {I::XPlus},
       .change = [](ResumeRecord& r) { r.gameOver = true; },
       .mentions = "lost"},
      {.name = "not lost where the moves are",
       .layers = spine,
       .moves = {I::XPlus, I::XPlus, I::XPlus},
       .change = [](ResumeRecord& r) { r.gameOver = false; },
       .mentions = "the moves end at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StageData stage = Initialized(c.layers);
    ResumeRecord record = Played(stage, c.moves);
    c.change(record);
    const std::optional<std::string> misfit = ResumeRecordMisfit(record, stage);
    if (!c.mentions) {
      // The message is evaluated only when the check fails, and then misfit holds a value to
      // dereference.
      EXPECT_FALSE(misfit) << *misfit;
      continue;
    }
    // Fatal because the next line dereferences misfit. A failure here ends the whole test, so the
    // remaining cases do not run.
    ASSERT_TRUE(misfit);
    // Looks for a part of the text only, so the rest of the wording may change freely.
    EXPECT_NE(misfit->find(*c.mentions), std::string::npos) << *misfit;
  }
}

}  // namespace
}  // namespace tw
