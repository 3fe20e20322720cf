/*
 * Translates the running stage and its live models into the simulator's own types. Stage builds
 * the fixed part from the cached stage data, and State needs that result, since its lists say
 * which cells to look in and which bit each block owns.
 */
#include "game/flow/live_puzzle.h"

#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/lift_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/model/direction.h"
#include "game/model/fusion_model.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"

namespace tw::LivePuzzle {

std::optional<PuzzleStage> Stage(std::string& error) {
  const StageData* data = ModelProvider::CachedStageData();
  if (!data) {
    error = "no stage is running";
    return std::nullopt;
  }
  return PuzzleStage::FromStageData(*data, error);
}

std::optional<PuzzleState> State(const PuzzleStage& stage) {
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* grid = ModelProvider::StageModel();
  const FusionModel* fusion = ModelProvider::FusionModel();
  if (!player || !grid || !fusion) return std::nullopt;

  // Starting from the initial state leaves a usable value in whatever the models below do not
  // supply, such as the fusion cell when the fusion model knows no other block.
  PuzzleState state = PuzzleState::Initial(stage);
  state.player = player->OriginalPlayerPos();
  if (const OptionalGridPos partner = player->FusionedPlayerPos()) {
    state.fused = true;
    state.fusion = *partner;
  } else if (stage.FusionStart() && fusion->OtherFusionableBlock()) {
    state.fusion = fusion->OtherFusionBlockPos();
  }
  // The blocks by their cells, so the bits follow the simulator's order whatever order
  // the scene keeps them in.
  for (std::size_t i = 0; i < stage.Cutters().size(); ++i) {
    const auto* cutter =
        dynamic_cast<const CutterBlockController*>(grid->GetBlock(stage.Cutters()[i].pos));
    // Bit i belongs to the i-th cutter of the stage: with only cutters 0 and 2 up, 1 + 4 gives 5.
    if (cutter && cutter->IsCutterUp()) state.cutterUp |= 1u << i;
  }
  for (std::size_t i = 0; i < stage.Lifts().size(); ++i) {
    const GridPos home = stage.Lifts()[i];
    const auto* lift = dynamic_cast<const LiftBlockController*>(grid->GetBlock(home));
    const BlockBaseController* platform = lift ? lift->LiftedBlock() : nullptr;
    // Knowing its platform is not enough: the lift counts as used only while that platform stands
    // in the cell directly above the lift's own.
    if (platform && grid->GetBlock(home + Direction::Up) == platform) state.liftUsed |= 1u << i;
  }
  switch (GameStateHandler::Current()) {
    case GameStateHandler::GameState::GameOver:
      state.status = PuzzleState::Status::Dead;
      break;
    case GameStateHandler::GameState::Clear:
    case GameStateHandler::GameState::Cleared:
      state.status = PuzzleState::Status::Cleared;
      break;
    // Every state other than lost or cleared counts as playing.
    default:
      state.status = PuzzleState::Status::Playing;
      break;
  }
  return state;
}

}  // namespace tw::LivePuzzle
