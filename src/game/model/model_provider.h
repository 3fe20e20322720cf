#pragma once

#include <memory>

#include "game/model/block_grid.h"
#include "game/stage_data/stage_data.h"

namespace tw {

class BlockBaseController;
class StageModel;
class PlayerModel;
class RotateModel;
class GravityModel;
class FusionModel;

// The one access point to the models of the running stage. Setup replaces all five
// together; rules read them through here at the moment they run.
class ModelProvider {
 public:
  // Called once per stage initialisation, after the grid and the player cube exist.
  static void Setup(const StageData& stageData, BlockGrid blocks, BlockBaseController& player);
  // Drops every model (tests, leaving the game scene).
  static void Clear();

  // Nothing before the first Setup.
  static const StageData* CachedStageData();
  static ::tw::StageModel* StageModel();
  static ::tw::PlayerModel* PlayerModel();
  static ::tw::RotateModel* RotateModel();
  static ::tw::GravityModel* GravityModel();
  static ::tw::FusionModel* FusionModel();
};

}  // namespace tw
