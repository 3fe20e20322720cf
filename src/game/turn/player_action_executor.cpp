#include "game/turn/player_action_executor.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "game/input/input_router.h"
#include "game/model/custom_action_timing.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "game/turn/player_fusioner.h"
#include "game/turn/player_gravitier.h"
#include "game/turn/player_rotator.h"

namespace tw {

void PlayerActionExecutor::Awake() {
  FindSteps();
  InputRouter::OnGameInput()
      .Subscribe([this](const GridPos& direction) { turn = StartRoutine(Execute(direction)); })
      .AddTo(*this);
  GameStateHandler::OnLoadEvent().Subscribe([this] { AbortTurn(); }).AddTo(*this);
}

bool PlayerActionExecutor::FindSteps() {
  if (!rotator) rotator = Ref<PlayerRotator>(GetComponent<PlayerRotator>());
  if (!gravitier) gravitier = Ref<PlayerGravitier>(GetComponent<PlayerGravitier>());
  if (!fusioner) fusioner = Ref<PlayerFusioner>(GetComponent<PlayerFusioner>());
  return rotator && gravitier && fusioner;
}

Routine PlayerActionExecutor::Execute(GridPos direction) {
  // Undos wait for the turn from its first moment, not only from its first record.
  UndoManager::BeginStep();
  if (!FindSteps()) {
    Log::Error("PlayerRotator, PlayerGravitier, PlayerFusionerが見つかりません: " +
               Object().Name());
    OnComplete();
    co_return;
  }
  co_await rotator->ExecuteRotateProcess(direction);
  if (rotator->CachedRotatedResult()) {
    // Once the body has moved every step runs, also after a fall-out or a clear.
    co_await gravitier->ExecuteGravityProcess();
    co_await fusioner->ExecuteFusionProcess(false);
    // The stage of this turn: a load replaces the models only after aborting the turn.
    if (StageModel* stage = ModelProvider::StageModel()) {
      co_await stage->CheckCustomAction(CustomActionTiming::OnFusionedAfterGravity, direction,
                                        *this);
    }
    co_await fusioner->ExecuteFusionProcess(true);
  }
  OnComplete();
}

void PlayerActionExecutor::OnComplete() {
  UndoManager::CompleteStep();
  InputRouter::OnActionComplete();
}

void PlayerActionExecutor::AbortTurn() {
  if (turn.IsDone()) return;
  turn.Stop();
  // The block reactions run on this component, the falls on the gravity step.
  StopAllRoutines();
  if (PlayerGravitier* g = gravitier.Get()) g->StopAllRoutines();
  // The cubes go back under their own parents and stop where they are; the new stage then
  // places them. Input stays held until the new stage is in play.
  if (PlayerRotator* r = rotator.Get()) r->CompleteRunningAnim();
  if (const PlayerModel* player = ModelProvider::PlayerModel()) {
    for (BlockBaseController* cube : player->GetPlayerList()) {
      if (cube) Engine::I().GetTweens().KillTweensOf(cube->Object());
    }
  }
  Log::Info("ステージの読み込みで実行中のターンを中断しました");
}

}  // namespace tw
