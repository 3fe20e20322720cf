#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_content.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/stage_data.h"

namespace tw::differential {

// What the rules of a running stage say, in terms both engines can answer: the game's
// models and scene, and the turn simulator's state.
struct RuleState {
  enum class Status { Playing, Dead, Cleared, Other };

  GridPos player{0};
  OptionalGridPos partner;
  // The fusion block's grid cell while it stands in the grid (not fused).
  OptionalGridPos fusionBlock;
  // Per cutter and per lift of the stage, in grid scan order (y, z, x).
  std::vector<bool> cuttersUp;
  std::vector<bool> liftsUsed;
  Status status = Status::Playing;

  bool operator==(const RuleState&) const = default;
};

std::string Describe(const RuleState& state);

// The real game scene, headless, on one stage at a time: a fresh engine and fresh hubs
// for every stage, a data folder of its own, no audio device, frames of 1/60 s. Actions
// go in as a player's would: moves through the input controller (as the solution playback
// and --moves send them), undo and retry by their keys.
class HeadlessGame {
 public:
  // `dataDir` receives the saved preferences and is left for the caller to remove.
  explicit HeadlessGame(std::filesystem::path dataDir);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Boots the game scene on `stage` (an authored definition) and runs until play begins.
  bool Start(const StageData& stage);
  // One move, until its turn has ended. False when the game does not end the turn.
  bool Move(GridPos direction);
  bool Undo();
  // Until the stage is in play again.
  bool Retry();

  // The rules' state as the game's models and hub have it.
  RuleState Read() const;
  // Closed undo steps: a turn that moved adds one.
  int UndoSteps() const;
  // Where the scene does not show what the models say (cubes, kill effects, fusion looks,
  // blades, platforms); empty when it does.
  std::vector<std::string> SceneFaults() const;
  // The errors the game logged since the last call.
  std::vector<std::string> TakeErrors();
  // Frames run since the engine was last reset.
  long Frames() const { return frames; }

 private:
  void ForgetProcessState();
  void Frame();
  bool FramesUntil(bool (*done)(), int limit);
  void Tap(Key key);

  std::filesystem::path dataDir;
  GameContent content;
  // Keeps the log off standard error; the errors are read by TakeErrors.
  LogCapture log;
  long frames = 0;
};

}  // namespace tw::differential
