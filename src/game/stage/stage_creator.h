#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/model/block_grid.h"

namespace tw {

class SceneObject;
class StageUnitFactory;
class Transform;
struct StageData;

// Builds the block objects of an expanded stage definition from the factory's pools, with
// the bottom pieces under the lowest authored layer and the ambient effect at the centre.
class StageCreator : public Component {
 public:
  StageCreator() = default;
  StageCreator(StageUnitFactory* factory, Transform* blockParent, Transform* bottomBlockParent,
               Transform* effectParent);

  void SetFactory(StageUnitFactory* value);
  void SetParents(Transform* blockParent, Transform* bottomBlockParent, Transform* effectParent);

  // Deactivates the previous stage's objects, then places one block per non-empty cell.
  // The grid is indexed like the definition's BlockTypes; empty cells hold nothing.
  BlockGrid CreateStage(const StageData& stageData);

  Transform* BlockParent() const;
  Transform* BottomBlockParent() const;
  Transform* EffectParent() const;

 private:
  Ref<StageUnitFactory> factory;
  Ref<SceneObject> blockParent;
  Ref<SceneObject> bottomBlockParent;
  Ref<SceneObject> effectParent;
};

}  // namespace tw
