#include "game/stage/stage_creator.h"

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"
#include "game/stage/stage_unit_factory.h"
#include "game/stage_data/stage_data.h"

namespace tw {

namespace {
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

BlockGrid StageCreator::CreateStage(const StageData& stageData) {
  const GridPos size = stageData.GridSize();
  BlockGrid grid(size);
  if (!Require(factory, "StageUnitFactoryがありません")) return grid;
  factory->ResetAll();
  const int m = stageData.GetExpandNum();
  for (int y = 0; y < size.y; ++y) {
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) {
        const BlockType kind = stageData.BlockTypeAt(x, y, z);
        if (kind == BlockType::Empty) continue;
        BlockBaseController* block = factory->CreateBlock(kind);
        if (!block) continue;
        const GridPos pos{x, y, z};
        Transform& t = block->GetTransform();
        t.SetParent(BlockParent(), true);
        t.SetPosition(glm::vec3(pos));
        t.SetLocalEulerAngles(stageData.BlockAngleAt(pos));
        block->Initialize(pos);
        grid.Set(pos, block);
        if (y == m && block->NeedBottom()) {
          if (SceneObject* piece = factory->CreateBottomBlock(stageData.BottomBlockType)) {
            piece->GetTransform().SetParent(BottomBlockParent(), true);
            piece->GetTransform().SetPosition(glm::vec3(x, y - 1, z));
          }
        }
      }
    }
  }
  if (SceneObject* effect = factory->CreateStageEffect(stageData.StageEffectType)) {
    effect->GetTransform().SetParent(EffectParent(), true);
    effect->GetTransform().SetPosition(
        glm::vec3(static_cast<float>(stageData.Size.x) * 0.5f + static_cast<float>(m) - 0.5f, 0.0f,
                  static_cast<float>(stageData.Size.z) * 0.5f + static_cast<float>(m) - 0.5f));
  }
  return grid;
}

}  // namespace tw
