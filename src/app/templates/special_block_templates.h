#pragma once

#include <vector>

#include "game/blocks/block_prefab_data_holder.h"

namespace tw {

class SceneObject;

// Templates of the block kinds that react during a turn, and of the goal's effects.
// Each builds a new object tree and returns its root.

// Blade marker half a cell towards +x: the cutter watches the cell above it and that cell's
// +x neighbour (a cell rotation turns the pair with the block).
SceneObject& CutterBlockTemplate();
// With its platform as a child at the lift's pivot, and the platform's light.
SceneObject& LiftBlockTemplate();
SceneObject& SpineBlockTemplate();
SceneObject& GoalBlockTemplate();
// Spawned by the goal at the end of a clear; both remove themselves.
SceneObject& GoalBurstTemplate();
SceneObject& BellEffectTemplate();

// Entries for the cutter, lift, spine and goal kinds of the block template table.
std::vector<BlockPrefabData> SpecialBlockPrefabData();

}  // namespace tw
