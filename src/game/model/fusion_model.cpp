#include "game/model/fusion_model.h"

#include <cmath>
#include <limits>

#include "engine/scene/scene_object.h"
#include "game/model/cutter_target_pos_pair.h"
#include "game/model/i_fusionable.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"

namespace tw {

FusionModel::FusionModel(const BlockGrid& blocks, IFusionable* player) : playerFusionable(player) {
  CacheOtherFusionable(blocks);
}

void FusionModel::CacheOtherFusionable(const BlockGrid& blocks) {
  blocks.ForEachBlock([this](const GridPos&, BlockBaseController* block) {
    IFusionable* fusionable = block->AsFusionable();
    if (!fusionable) return true;
    otherFusionableBlock = Ref<BlockBaseController>(block);
    otherFusionable = fusionable;
    return false;
  });
}

GridPos FusionModel::OtherFusionBlockPos() const {
  const StageModel* stage = ModelProvider::StageModel();
  return stage ? stage->GetPos(otherFusionableBlock.Get()) : GridPos(0);
}

bool FusionModel::CanFusion(bool isSecondCheck) const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  if (!player || !stage) return false;
  if (player->FusionedPlayer()) return false;
  const GridPos playerPos = player->OriginalPlayerPos();
  const GridPos otherPos = stage->GetPos(otherFusionableBlock.Get());
  // Without a fusion block the lookup above has logged and (0, 0, 0) is no real cell.
  if (!otherFusionableBlock) return false;
  const GridPos d = playerPos - otherPos;
  const double distance = std::sqrt(static_cast<double>(d.x * d.x + d.y * d.y + d.z * d.z));
  if (!(std::abs(distance - 1.0) < std::numeric_limits<float>::denorm_min())) return false;
  if (!isSecondCheck) return true;
  // A cutter standing between the two keeps them apart after it has cut.
  for (const ICutterBlock* cutter : stage->GetCutterBlocks()) {
    bool between = true;
    for (const GridPos& target : cutter->TargetPosPair()) {
      if (target != playerPos && target != otherPos) between = false;
    }
    if (between) return false;
  }
  return true;
}

GridPos FusionModel::GetFusionDirectionFromPlayer() const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) return GridPos(0);
  if (auto partner = player->FusionedPlayerPos()) return *partner - player->OriginalPlayerPos();
  return OtherFusionBlockPos() - player->OriginalPlayerPos();
}

void FusionModel::Fusion() {
  PlayerModel* player = ModelProvider::PlayerModel();
  StageModel* stage = ModelProvider::StageModel();
  if (!player || !stage) return;
  BlockBaseController* block = otherFusionableBlock.Get();
  const GridPos pos = stage->GetPos(block);
  // A block that is not in the grid (already fused, or none) has no cell to join from.
  if (!block || stage->GetBlock(pos) != block) return;
  // The block leaves the grid only once it really belongs to the body.
  if (player->SetFusionedPlayer(pos, block)) stage->RemoveBlock(pos);
}

void FusionModel::UnFusion() {
  PlayerModel* player = ModelProvider::PlayerModel();
  StageModel* stage = ModelProvider::StageModel();
  if (!player || !stage) return;
  // Back into the grid where the partner is now, not where it joined.
  if (auto partner = player->FusionedPlayerPos())
    stage->AddBlock(*partner, otherFusionableBlock.Get());
  player->DeleteFusionedPlayer();
}

}  // namespace tw
