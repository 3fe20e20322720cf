#pragma once

#include <memory>

#include "game/blocks/block_prefab_data_holder.h"
#include "game/player/player_generator.h"
#include "game/stage/bottom_block_prefab_data_holder.h"
#include "game/stage/stage_effect_prefab_data_holder.h"

namespace tw {

// The authored template tables of the game scene. Every block kind has a template: plain,
// fusion, cutter, lift, spine and goal blocks are solid, and all of them but the fusion block
// ask for a bottom piece on the lowest layer; the decorative kinds (ball, cube frames, rails)
// are see-through to the rules. The cutter, lift, spine and goal entries come from
// special_block_templates.h.
std::shared_ptr<const BlockPrefabDataHolder> MakeBlockPrefabDataHolder();
std::shared_ptr<const BottomBlockPrefabDataHolder> MakeBottomBlockPrefabDataHolder();
std::shared_ptr<const StageEffectPrefabDataHolder> MakeStageEffectPrefabDataHolder();
// The player cube, built under the generator's parent.
PlayerGenerator::PlayerPrefab MakePlayerPrefab();

}  // namespace tw
