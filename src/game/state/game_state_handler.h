#pragma once

#include <cstdint>
#include <optional>

#include "engine/reactive/subject.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_data.h"

namespace tw {

// The game scene's process-wide state and event hub. It only stores, guards and publishes:
// every operation writes the state first, then publishes, so handlers already see the new
// state. Publication is synchronous and re-entrant (a load handler may call OnInitialize).
class GameStateHandler {
 public:
  enum class GameState : int32_t {
    None = 0,        // no stage running
    Loading = 1,     // an identifier was handed in
    Initialize = 2,  // the expanded definition was published; the stage is being shown
    Play = 3,        // the player may move
    Clear = 4,       // the goal was reached; the clear animation runs
    Cleared = 5,     // the clear animation has finished
    GameOver = 6,    // fell out or was killed
  };

  GameStateHandler() = delete;

  static GameState Current();
  // The identifier last passed to OnLoad; nothing before the first load.
  static const std::optional<IdSet>& CurrentStageIdSet();
  static bool IsPlaying() { return Current() == GameState::Play; }
  static bool IsPlayingOrGameOver() { return IsPlaying() || Current() == GameState::GameOver; }

  static Observable<IdSet> OnLoadEvent();
  // The payload is the loader's expanded copy, valid while the handler runs: copy what you keep.
  static Observable<StageData> OnInitializeEvent();
  static Observable<Unit> OnPlayEvent();
  static Observable<Unit> OnClearEvent();
  static Observable<Unit> OnClearedEvent();
  static Observable<Unit> OnGameOverEvent();
  static Observable<Unit> OnRetryEvent();
  static Observable<Unit> OnEndEvent();

  static void OnLoad(IdSet idSet);
  // Ignored while already in Initialize.
  static void OnInitialize(StageData stageData);
  static void OnPlay();      // ignored in Play
  static void OnClear();     // ignored in Clear
  static void OnCleared();   // ignored in Cleared
  static void OnGameOver();  // ignored in GameOver
  // Only from Play, GameOver or Cleared: None now, the same stage loads on the next frame.
  static void OnRetry();
  static void OnEnd();
  // Load a neighbour of the current stage; nothing checks that it exists.
  // Ignored before any stage was loaded.
  static void OnPrevStage();
  static void OnNextStage();
  static void OnSubPrevStage();
  static void OnSubNextStage();

  static const char* StateName(GameState state);

  // Back to the initial state: None, no identifier, no subscribers, no pending retry.
  static void ResetForTests();
};

}  // namespace tw
