#pragma once

#include <functional>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/stage_data/id_set.h"

namespace tw {

class BlockBaseController;
class PlayerManager;
class StageCreator;
class StageShower;
struct StageData;

// Builds the stage on every initialize event of the game state hub: the blocks, the player
// cube and the models; then shows it and hands over to play. Records a cleared stage and
// the clear's move count when it is the stage's best.
class StageManager : public Component {
 public:
  // Places the player cube for a stage and returns it (the player manager's job).
  using PlayerCreator = std::function<BlockBaseController*(const StageData&)>;

  StageManager() = default;
  StageManager(StageShower* shower, PlayerCreator playerCreator);
  // The player manager places the cube.
  StageManager(StageShower* shower, PlayerManager* playerManager);

  void SetShower(StageShower* value);
  void SetPlayerCreator(PlayerCreator value);
  void SetPlayerManager(PlayerManager* playerManager);

  // The stage being played; set on every initialize event, kept across scenes.
  static const std::optional<IdSet>& PlayingStageIdSet();

 protected:
  void Awake() override;

 private:
  void OnInitialize(const StageData& stageData);
  void OnClear();

  Ref<StageShower> shower;
  PlayerCreator playerCreator;
  Ref<StageCreator> creator;
};

}  // namespace tw
