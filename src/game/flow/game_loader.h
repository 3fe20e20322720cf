#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/stage_data/id_set.h"

namespace tw {

class StageDataHolder;
class StageColorDataHolder;
struct GameSceneArgument;

// Turns every load of the game state hub into a ready stage: a private, expanded copy of
// the catalogue's definition with its colours, published through the hub's initialize.
// An identifier without a stage leaves for stage select, on the recommended stage.
class GameLoader : public Component {
 public:
  GameLoader(std::shared_ptr<StageDataHolder> stageDataHolder,
             std::shared_ptr<const StageColorDataHolder> stageColorDataHolder)
      : stageDataHolder(std::move(stageDataHolder)),
        stageColorDataHolder(std::move(stageColorDataHolder)) {}

  void Load(const GameSceneArgument& argument);

 protected:
  void Awake() override;

 private:
  void OnLoad(IdSet idSet);
  void LoadStage(IdSet idSet);

  std::shared_ptr<StageDataHolder> stageDataHolder;
  std::shared_ptr<const StageColorDataHolder> stageColorDataHolder;
};

}  // namespace tw
