/*
 * Reacts after the player's cubes have fused and settled: when a body cube is in the cell above
 * the lift, platform and body go up one cell. CheckAction tests IsLift and CanLift, then waits for
 * PlayLiftAnim to end before Lift writes the new cells into the stage and player models. The
 * animation leaves the partner it carried in carriedPartner; Lift compares it with the models as
 * they are by then, and ShowCarriedCubesWhereTheyAre clears it. The moves and the model changes
 * add separate undo records.
 */
#include "game/blocks/lift_block_controller.h"

#include <optional>
#include <vector>

#include "common/services/audio/se_manager.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/model/i_movable_block.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

const GridPos UP(0, 1, 0);

}  // namespace

LiftBlockController::LiftBlockController(LiftedBlockController* liftedBlock)
    : liftedBlock(liftedBlock) {}

// The platform shares the lift's cell, so a rise from an earlier use is reset here. Without a
// platform the error is only logged.
void LiftBlockController::Initialize(GridPos pos) {
  StageBlockController::Initialize(pos);
  if (LiftedBlockController* platform = liftedBlock.Get()) {
    platform->Initialize(pos);
  } else {
    Log::Error("liftedBlockが見つかりません: " + Object().Name());
  }
}

// The callback goes to both blocks, but the platform ignores it, so it does not run twice.
void LiftBlockController::Show(float delay, std::function<void()> onComplete) {
  StageBlockController::Show(delay, onComplete);
  if (LiftedBlockController* platform = liftedBlock.Get()) platform->Show(delay, onComplete);
}

std::optional<GridPos> LiftBlockController::LiftableCell() const {
  const StageModel* stage = ModelProvider::StageModel();
  if (!stage) return std::nullopt;
  return stage->GetPos(this) + UP;
}

bool LiftBlockController::IsLift(CustomActionTiming timing) const {
  if (timing != CustomActionTiming::OnFusionedAfterGravity) return false;
  const PlayerModel* player = ModelProvider::PlayerModel();
  const std::optional<GridPos> liftable = LiftableCell();
  if (!player || !liftable) return false;
  for (const GridPos& p : player->GetPlayerPosList()) {
    if (p == *liftable) return true;
  }
  return false;
}

// A block above a body cube stops the lift unless that cell holds another cube of the body. With
// cubes at (2,1,3) and (2,2,3), the upper cube does not stop the lower one; only a block at
// (2,3,3) would.
bool LiftBlockController::CanLift() const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  if (!player || !stage) return false;
  const PlayerPosList body = player->GetPlayerPosList();
  for (const GridPos& p : body) {
    const GridPos above = p + UP;
    if (!stage->ExistsBlock(above)) continue;
    bool ownCell = false;
    for (const GridPos& q : body) ownCell = ownCell || q == above;
    if (!ownCell) return false;
  }
  return true;
}

Routine LiftBlockController::CheckAction(CustomActionTiming timing, GridPos) {
  if (!IsLift(timing) || !CanLift()) co_return;
  // Must come before PlayLiftAnim, which uses the platform without a check. At this point nothing
  // has moved and no undo record exists, so leaving has no effect on the turn.
  if (!Require(liftedBlock, "liftedBlockが見つかりません: ", Object().Name())) co_return;
  if (SEManager* se = SEManager::I()) {
    se->Play(SEClipName::LIFT_UP, std::nullopt, SEManager::DEFAULT_PRIORITY);
  }
  co_await PlayLiftAnim();
  Lift();
}

Routine LiftBlockController::PlayLiftAnim() {
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) co_return;
  const GridPos o = player->OriginalPlayerPos();
  const OptionalGridPos f = player->FusionedPlayerPos();
  // These refs are copied into the undo records and resolved again when an undo runs, so a record
  // skips an object that is gone by then.
  const Ref<LiftedBlockController> platform = liftedBlock;
  const Ref<BlockBaseController> cube(player->OriginalPlayer());
  const Ref<BlockBaseController> partner(player->FusionedPlayer());

  std::vector<RoutineHandle> moves;
  // Started without waiting, so that platform and cubes rise side by side.
  moves.push_back(StartRoutine(platform->Move(UP, static_cast<float>(LIFT_DURATION))));
  if (auto* movable = dynamic_cast<IMovableBlock*>(cube.Get())) {
    moves.push_back(StartRoutine(movable->MoveTo(o + UP, static_cast<float>(LIFT_DURATION))));
  }
  // The platform goes back by an offset because it refuses absolute moves; the downward offset
  // also switches its light on again. The cube goes back to the cell it had before the rise.
  UndoManager::AddRecord([platform, cube, o] {
    if (LiftedBlockController* p = platform.Get()) p->MoveImmediate(-UP);
    if (auto* movable = dynamic_cast<IMovableBlock*>(cube.Get())) movable->MoveImmediateTo(o);
  });
  // Kept before the first wait, because the player model may no longer name this partner once the
  // rise is over.
  carriedPartner = partner;
  if (f) {
    if (auto* movable = dynamic_cast<IMovableBlock*>(partner.Get())) {
      moves.push_back(StartRoutine(movable->MoveTo(*f + UP, static_cast<float>(LIFT_DURATION))));
    }
    const GridPos from = *f;
    UndoManager::AddRecord([partner, from] {
      if (auto* movable = dynamic_cast<IMovableBlock*>(partner.Get())) {
        movable->MoveImmediateTo(from);
      }
    });
  }
  // All moves are already running with the same duration, so waiting for them in turn takes about
  // 0.4 s in total, not 0.4 s for each.
  for (const RoutineHandle& move : moves) {
    const RoutineHandle handle = move;
    co_await handle;
  }
}

void LiftBlockController::Lift() {
  PlayerModel* player = ModelProvider::PlayerModel();
  StageModel* stage = ModelProvider::StageModel();
  LiftedBlockController* platform = liftedBlock.Get();
  if (!player || !stage || !platform) return;
  // Read again instead of taken from the animation, since the body may have changed during the
  // rise.
  const GridPos o = player->OriginalPlayerPos();
  const OptionalGridPos f = player->FusionedPlayerPos();
  const GridPos liftable = stage->GetPos(this) + UP;

  // A cutter may have parted the body on its way up, leaving the fusion block on the
  // platform as a block of the grid: it rides up with the platform.
  const Ref<BlockBaseController> rider(stage->GetBlock(liftable));
  // Only the partner this lift carried counts, and only if it has left the body. A partner still
  // fused is moved through the player model below.
  if (rider && rider == carriedPartner && rider.Get() != player->FusionedPlayer()) {
    // The rider leaves the cell first, because the platform is added to that same cell below.
    stage->RemoveBlock(liftable);
    stage->AddBlock(liftable + UP, rider.Get());
    UndoManager::AddRecord([liftable, rider] {
      StageModel* s = ModelProvider::StageModel();
      if (!s || !rider) return;
      s->RemoveBlock(liftable + UP);
      s->AddBlock(liftable, rider.Get());
    });
  }
  stage->AddBlock(liftable, platform);
  UndoManager::AddRecord([liftable] {
    if (StageModel* s = ModelProvider::StageModel()) s->RemoveBlock(liftable);
  });

  // Whichever cube stood on the lift, the whole body goes up one cell.
  if (o == liftable || (f && *f == liftable)) {
    // With the lift at (2,0,3), a cube at (2,1,3) and its partner at (3,1,3), the cubes go to
    // (2,2,3) and (3,2,3) and the platform takes (2,1,3). Without a partner the second position
    // stays empty.
    const OptionalGridPos raised = f ? OptionalGridPos(*f + UP) : std::nullopt;
    player->UpdatePlayerPos(o + UP, raised);
    UndoManager::AddRecord([o, f] {
      if (PlayerModel* p = ModelProvider::PlayerModel()) p->UpdatePlayerPos(o, f);
    });
  }
  // Comes last because it places the cubes by the positions just written to the models.
  ShowCarriedCubesWhereTheyAre();
}

void LiftBlockController::ShowCarriedCubesWhereTheyAre() {
  // A cutter may split the body while it rises: the cube it cuts off stays in its cell, and
  // the split's pulse stops the rise of the cubes it pulses. The cubes the lift carried end
  // where the models have them; the undo records put them back by absolute positions.
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  if (auto* cube = dynamic_cast<IMovableBlock*>(player->OriginalPlayer())) {
    cube->MoveImmediateTo(player->OriginalPlayerPos());
  }
  BlockBaseController* partner = carriedPartner.Get();
  // Cleared before any return below, so the next lift does not find an old partner.
  carriedPartner.Reset();
  auto* movable = dynamic_cast<IMovableBlock*>(partner);
  if (!movable) return;
  // A partner still in the body has its cell in the player model; one that was cut off is looked
  // up in the stage.
  if (partner == player->FusionedPlayer()) {
    movable->MoveImmediateTo(*player->FusionedPlayerPos());
  } else {
    movable->MoveImmediateTo(stage->GetPos(partner));
  }
}

}  // namespace tw
