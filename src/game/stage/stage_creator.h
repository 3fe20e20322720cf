#pragma once

#include <cstddef>
#include <utility>
#include <vector>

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
  // Fills rotationsByCell for `stageData`: (cell index in scan order, entry index) of every
  // rotation entry inside the grid, in that order.
  void SortRotations(const StageData& stageData);

  Ref<StageUnitFactory> factory;
  Ref<SceneObject> blockParent;
  Ref<SceneObject> bottomBlockParent;
  Ref<SceneObject> effectParent;
  // Kept between builds, so a retry sorts into storage it already has.
  std::vector<std::pair<size_t, size_t>> rotationsByCell;
};

}  // namespace tw
