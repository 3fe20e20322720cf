#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// --trace: one JSON object per line for each game event. Every line has `frame`, `time`
// (unscaled seconds since start), `gameTime` (scaled seconds since start), `timeScale` and
// `event`, then the event's own fields:
//   start  {dev, systemLanguage}                   first, as the run begins
//   state  {state}                                 every change of the game state
//   turn   {input, moved, player, partner}         when a turn ends
//   undo   {player, partner}                       after each undo acted on
//   resume {moves, player, partner}                a resume record was restored (its turns
//                                                  are not traced again)
//   moves  {count}                                 the attempt's move count changed (a turn
//                                                  began to move, an undo, a new attempt)
//   best   {stage, moves}                          a clear's move count kept as the best
//   hint   {move} or {move: null, stuck, undos}    a requested hint is known: the world
//                                                  direction as --moves names it, or none
//                                                  from a lost position with the undos back
//                                                  to one that can win
//   se     {name}                                  each sound effect played
//   scene  {name}                                  a scene became active
//   select {groupView, target, unlocked}           the stage-select scene's argument, stages
//                                                  named as --stage takes them ("1-2-1")
//   view   {name, shown}                           a screen view starts to show or to hide
//                                                  ("group", "map", "debug"); a replaced view's
//                                                  false comes before the new one's true
//   choose {group} or {stage}                      the player chose a group or a stage
//   log    {level, message}                        each log line
// Lives on a persistent object created before the first scene.
class TraceWriter : public Component {
 public:
  explicit TraceWriter(std::FILE* out = stdout) : out(out) {}
  ~TraceWriter() override;

  // Stops writing (the log sink and the scene listener go); call before the program's
  // statics go away.
  void Close();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Write(const char* event, nlohmann::json fields);
  void WriteSelect();
  // A `moves` line when the attempt's count differs from the last one written.
  void WriteMoveCount();

  std::FILE* out;
  std::vector<Subscription> subscriptions;
  Subscription sounds;
  std::optional<GridPos> turnInput;
  std::string turnStart;
  int moveCount = 0;
  // The select scene became active; its controller gets the argument later in that frame.
  bool selectPending = false;
  int logSink = -1;
  bool writingLog = false;
};

}  // namespace tw
