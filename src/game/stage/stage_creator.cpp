/*
 * Turns a stage definition into placed scene objects and the BlockGrid that indexes the blocks.
 * CreateStage resets the factory, then visits the filled cells in scan order and for each one
 * takes a block, places it, initializes it and enters it in the grid. SortRotations first puts the
 * rotation entries in the same order, so both lists advance together. The ambient effect comes
 * last and is placed even when the definition has no BlockTypes.
 */
#include "game/stage/stage_creator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"
#include "game/stage/stage_unit_factory.h"
#include "game/stage_data/stage_data.h"

namespace tw {

namespace {
// Scan order: x runs fastest, then z, then y. In a grid of size (4, 3, 5), cell (1, 2, 3) gives (2
// * 5 + 3) * 4 + 1 = 53. `p` must lie inside the grid.
size_t CellIndex(const GridPos& p, const GridPos& size) {
  return (static_cast<size_t>(p.y) * static_cast<size_t>(size.z) + static_cast<size_t>(p.z)) *
             static_cast<size_t>(size.x) +
         static_cast<size_t>(p.x);
}
// Parents are stored as Refs to their scene objects and turned back into transforms on use; null
// stays null both ways.
SceneObject* ObjectOf(Transform* t) {
  return t ? &t->Object() : nullptr;
}
Transform* TransformOf(const Ref<SceneObject>& o) {
  return o ? &o->GetTransform() : nullptr;
}
}  // namespace

StageCreator::StageCreator(StageUnitFactory* factory, Transform* blockParent,
                           Transform* bottomBlockParent, Transform* effectParent)
    : factory(factory) {
  SetParents(blockParent, bottomBlockParent, effectParent);
}

void StageCreator::SetFactory(StageUnitFactory* value) {
  factory = value;
}

void StageCreator::SetParents(Transform* blocks, Transform* bottoms, Transform* effects) {
  blockParent = ObjectOf(blocks);
  bottomBlockParent = ObjectOf(bottoms);
  effectParent = ObjectOf(effects);
}

Transform* StageCreator::BlockParent() const {
  return TransformOf(blockParent);
}
Transform* StageCreator::BottomBlockParent() const {
  return TransformOf(bottomBlockParent);
}
Transform* StageCreator::EffectParent() const {
  return TransformOf(effectParent);
}

void StageCreator::SortRotations(const StageData& stageData) {
  const GridPos size = stageData.GridSize();
  rotationsByCell.clear();
  const std::vector<BlockRotation>& rotations = stageData.BlockRotationList;
  for (size_t i = 0; i < rotations.size(); ++i) {
    const GridPos& p = rotations[i].Pos;
    // An entry outside would share the index of another cell: in a grid 4 wide, x = 4 at z = 0
    // equals x = 0 at z = 1.
    if (glm::all(glm::greaterThanEqual(p, GridPos(0))) && glm::all(glm::lessThan(p, size))) {
      rotationsByCell.emplace_back(CellIndex(p, size), i);
    }
  }
  // By cell, then by entry: the first entry of a cell comes first, as BlockAngleAt has it.
  std::sort(rotationsByCell.begin(), rotationsByCell.end());
}

BlockGrid StageCreator::CreateStage(const StageData& stageData) {
  const GridPos size = stageData.GridSize();
  BlockGrid grid(size);
  if (!Require(factory, "StageUnitFactoryがありません")) return grid;
  factory->ResetAll();
  const int m = stageData.GetExpandNum();
  if (stageData.BlockTypes) {
    // The cells come in scan order, so one pass over the sorted entries finds each angle
    // (a long rotation list costs no more per block than a short one).
    SortRotations(stageData);
    size_t nextRotation = 0;
    stageData.BlockTypes->ForEachFilled([&](const GridPos& pos, BlockType kind) {
      const size_t cell = CellIndex(pos, size);
      // Steps over entries of empty cells and over further entries of a cell already done. This
      // relies on ForEachFilled visiting cells in CellIndex order.
      while (nextRotation < rotationsByCell.size() && rotationsByCell[nextRotation].first < cell) {
        ++nextRotation;
      }
      glm::vec3 angle{0.0f};
      if (nextRotation < rotationsByCell.size() && rotationsByCell[nextRotation].first == cell) {
        angle = stageData.BlockRotationList[rotationsByCell[nextRotation].second].Angle;
      }
      BlockBaseController* block = factory->CreateBlock(kind);
      // A kind the factory gives no block for leaves its cell empty and gets no bottom piece.
      if (!block) return;
      Transform& t = block->GetTransform();
      t.SetParent(BlockParent(), true);
      t.SetPosition(glm::vec3(pos));
      t.SetLocalEulerAngles(angle);
      block->Initialize(pos);
      grid.Set(pos, block);
      // Expansion shifts the authored cells by `m`, so their lowest layer is at y = m and its
      // bottom pieces sit at m - 1.
      if (pos.y == m && block->NeedBottom()) {
        if (SceneObject* piece = factory->CreateBottomBlock(stageData.BottomBlockType)) {
          piece->GetTransform().SetParent(BottomBlockParent(), true);
          piece->GetTransform().SetPosition(glm::vec3(pos.x, pos.y - 1, pos.z));
        }
      }
    });
  }
  factory->ReleaseKept();
  if (SceneObject* effect = factory->CreateStageEffect(stageData.StageEffectType)) {
    effect->GetTransform().SetParent(EffectParent(), true);
    // The middle of the authored cells: with Size.x = 5 and m = 2 they span 2 to 6, and 2.5 + 2 -
    // 0.5 = 4.
    effect->GetTransform().SetPosition(
        glm::vec3(static_cast<float>(stageData.Size.x) * 0.5f + static_cast<float>(m) - 0.5f, 0.0f,
                  static_cast<float>(stageData.Size.z) * 0.5f + static_cast<float>(m) - 0.5f));
  }
  return grid;
}

}  // namespace tw
