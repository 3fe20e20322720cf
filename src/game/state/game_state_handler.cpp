/*
 * Holds the stage flow's state and turns each transition into an event. The getters, the event
 * accessors and the transitions reach one shared Hub through HubSlot(), so they see the same state
 * and subscribers. A transition stores the new state, then publishes to its subject, and handlers
 * run inside that call. OnRetry is the exception in timing: it publishes now and leaves the load
 * to a callback one frame later. The neighbour calls derive a new identifier from the stored one
 * and go through OnLoad.
 */
#include "game/state/game_state_handler.h"

#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"

namespace tw {

namespace {

// State, identifier and subjects live in one object, so replacing it resets them together and
// drops the subscriptions with the subjects.
struct Hub {
  GameStateHandler::GameState current = GameStateHandler::GameState::None;
  std::optional<IdSet> currentStageIdSet;
  Subject<IdSet> onLoad;
  Subject<StageData> onInitialize;
  Subject<Unit> onPlay;
  Subject<Unit> onClear;
  Subject<Unit> onCleared;
  Subject<Unit> onGameOver;
  Subject<Unit> onRetry;
  Subject<Unit> onEnd;
};

// Bumped by ResetForTests so a retry pending from an earlier test never fires.
uint64_t generation = 0;

// Built on first use. The owning pointer itself is returned by reference because ResetForTests
// puts a new Hub into it.
std::unique_ptr<Hub>& HubSlot() {
  static std::unique_ptr<Hub> hub = std::make_unique<Hub>();
  return hub;
}

}  // namespace

GameStateHandler::GameState GameStateHandler::Current() {
  return HubSlot()->current;
}

const std::optional<IdSet>& GameStateHandler::CurrentStageIdSet() {
  return HubSlot()->currentStageIdSet;
}

Observable<IdSet> GameStateHandler::OnLoadEvent() {
  return HubSlot()->onLoad.AsObservable();
}
Observable<StageData> GameStateHandler::OnInitializeEvent() {
  return HubSlot()->onInitialize.AsObservable();
}
Observable<Unit> GameStateHandler::OnPlayEvent() {
  return HubSlot()->onPlay.AsObservable();
}
Observable<Unit> GameStateHandler::OnClearEvent() {
  return HubSlot()->onClear.AsObservable();
}
Observable<Unit> GameStateHandler::OnClearedEvent() {
  return HubSlot()->onCleared.AsObservable();
}
Observable<Unit> GameStateHandler::OnGameOverEvent() {
  return HubSlot()->onGameOver.AsObservable();
}
Observable<Unit> GameStateHandler::OnRetryEvent() {
  return HubSlot()->onRetry.AsObservable();
}
Observable<Unit> GameStateHandler::OnEndEvent() {
  return HubSlot()->onEnd.AsObservable();
}

void GameStateHandler::OnLoad(IdSet idSet) {
  Hub& hub = *HubSlot();
  hub.currentStageIdSet = idSet;
  // No same-state guard here, unlike OnInitialize or OnPlay: a load during Loading publishes
  // again, and a retry loads the identifier already stored.
  hub.current = GameState::Loading;
  hub.onLoad.OnNext(idSet);
}

void GameStateHandler::OnInitialize(StageData stageData) {
  Hub& hub = *HubSlot();
  // A repeated call publishes nothing, so subscribers get one event per entry into the state. Only
  // the same state is refused; the order of states is left to the callers.
  if (hub.current == GameState::Initialize) return;
  hub.current = GameState::Initialize;
  // Our own copy: a handler that starts another load cannot pull it away mid-delivery.
  hub.onInitialize.OnNext(stageData);
}

void GameStateHandler::OnPlay() {
  Hub& hub = *HubSlot();
  if (hub.current == GameState::Play) return;
  hub.current = GameState::Play;
  hub.onPlay.OnNext();
}

void GameStateHandler::OnClear() {
  Hub& hub = *HubSlot();
  if (hub.current == GameState::Clear) return;
  hub.current = GameState::Clear;
  hub.onClear.OnNext();
}

void GameStateHandler::OnCleared() {
  Hub& hub = *HubSlot();
  if (hub.current == GameState::Cleared) return;
  hub.current = GameState::Cleared;
  hub.onCleared.OnNext();
}

void GameStateHandler::OnGameOver() {
  Hub& hub = *HubSlot();
  if (hub.current == GameState::GameOver) return;
  hub.current = GameState::GameOver;
  hub.onGameOver.OnNext();
}

void GameStateHandler::OnRetry() {
  Hub& hub = *HubSlot();
  // From Loading, Initialize, Clear or None a retry does nothing. A second request before the
  // delayed load is refused too, because the first one left the state at None.
  if (!(IsPlaying() || hub.current == GameState::GameOver || hub.current == GameState::Cleared)) {
    return;
  }
  // None at once closes input and the settings panel to the player.
  hub.current = GameState::None;
  hub.onRetry.OnNext();
  const uint64_t issued = generation;
  // Not tied to any object: the game scene's objects may change before it fires.
  Engine::I()
      .GetReactive()
      .DelayFrame(1,
                  [issued] {
                    // If generation was 4 when the retry was issued and a reset made it 5, the
                    // callback leaves without loading into the new Hub.
                    if (issued != generation) return;
                    // The identifier as it is then, not as it was when retry was asked.
                    if (const auto& id = CurrentStageIdSet()) OnLoad(*id);
                  })
      .Forget();
}

void GameStateHandler::OnEnd() {
  Hub& hub = *HubSlot();
  // The identifier is kept, so the neighbour calls still work after an end.
  hub.current = GameState::None;
  hub.onEnd.OnNext();
}

void GameStateHandler::OnPrevStage() {
  // The id refers to the Hub's own optional, which OnLoad overwrites. GetPrev is evaluated first
  // and OnLoad takes its argument by value, so the overwrite cannot disturb it.
  if (const auto& id = CurrentStageIdSet()) OnLoad(id->GetPrev());
}

void GameStateHandler::OnNextStage() {
  if (const auto& id = CurrentStageIdSet()) OnLoad(id->GetNext());
}

void GameStateHandler::OnSubPrevStage() {
  if (const auto& id = CurrentStageIdSet()) OnLoad(id->GetSubPrev());
}

void GameStateHandler::OnSubNextStage() {
  if (const auto& id = CurrentStageIdSet()) OnLoad(id->GetSubNext());
}

const char* GameStateHandler::StateName(GameState state) {
  switch (state) {
    case GameState::None:
      return "None";
    case GameState::Loading:
      return "Loading";
    case GameState::Initialize:
      return "Initialize";
    case GameState::Play:
      return "Play";
    case GameState::Clear:
      return "Clear";
    case GameState::Cleared:
      return "Cleared";
    case GameState::GameOver:
      return "GameOver";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

void GameStateHandler::ResetForTests() {
  ++generation;
  HubSlot() = std::make_unique<Hub>();
}

}  // namespace tw
