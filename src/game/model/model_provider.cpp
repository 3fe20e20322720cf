#include "game/model/model_provider.h"

#include <optional>
#include <utility>

#include "game/model/fusion_model.h"
#include "game/model/gravity_model.h"
#include "game/model/i_fusionable.h"
#include "game/model/player_model.h"
#include "game/model/rotate_model.h"
#include "game/model/stage_model.h"

namespace tw {

namespace {

struct Models {
  std::optional<StageData> cachedStageData;
  std::unique_ptr<::tw::StageModel> stage;
  std::unique_ptr<::tw::PlayerModel> player;
  std::unique_ptr<::tw::RotateModel> rotate;
  std::unique_ptr<::tw::GravityModel> gravity;
  std::unique_ptr<::tw::FusionModel> fusion;
};

Models& Current() {
  static Models models;
  return models;
}

}  // namespace

void ModelProvider::Setup(const StageData& stageData, BlockGrid blocks,
                          BlockBaseController& player) {
  // Built aside and swapped in at once, so no rule ever sees models of two stages.
  Models next;
  // Copied into the storage of the previous stage's copy (no rule reads it meanwhile): a
  // large stage's grid is megabytes, and fresh pages for it cost more than the whole build.
  next.cachedStageData = std::move(Current().cachedStageData);
  next.cachedStageData = stageData;
  // The fusion model reads the grid before the stage model takes it over (a copy of a
  // large grid costs more than the whole build).
  next.fusion = std::make_unique<::tw::FusionModel>(blocks, player.AsFusionable());
  next.stage = std::make_unique<::tw::StageModel>(std::move(blocks));
  next.player = std::make_unique<::tw::PlayerModel>(*next.cachedStageData, player);
  next.rotate = std::make_unique<::tw::RotateModel>();
  next.gravity = std::make_unique<::tw::GravityModel>();
  std::swap(Current(), next);
}

void ModelProvider::Clear() {
  Models empty;
  std::swap(Current(), empty);
}

const StageData* ModelProvider::CachedStageData() {
  auto& data = Current().cachedStageData;
  return data ? &*data : nullptr;
}
::tw::StageModel* ModelProvider::StageModel() {
  return Current().stage.get();
}
::tw::PlayerModel* ModelProvider::PlayerModel() {
  return Current().player.get();
}
::tw::RotateModel* ModelProvider::RotateModel() {
  return Current().rotate.get();
}
::tw::GravityModel* ModelProvider::GravityModel() {
  return Current().gravity.get();
}
::tw::FusionModel* ModelProvider::FusionModel() {
  return Current().fusion.get();
}

}  // namespace tw
