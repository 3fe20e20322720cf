#pragma once

#include <vector>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/input_type.h"

namespace tw {

// Plays a stage's stored solution into the normal input path, one move per turn: each move
// is issued one frame after the previous turn has ended, so the router has let go.
class AnswerPlayer : public Component {
 public:
  // A playback is wanted at the next start of play (set by the answer key).
  static inline bool IsRequestAnswer = false;

  // The move a stored input issues; Neutral for a value outside the four directions.
  static GridPos ToDirection(InputType input);

  bool IsPlayingAnswer() const { return isPlayingAnswer; }
  int CurrentAnswerIdx() const { return currentAnswerIdx; }
  const std::vector<InputType>& AnswerInputs() const { return answerInputs; }

 protected:
  void Awake() override;

 private:
  void PlayNextAnswer();

  std::vector<InputType> answerInputs;
  int currentAnswerIdx = -1;
  bool isPlayingAnswer = false;
  // The delayed steps; they end with the component.
  Subscription pendingStart;
  Subscription pendingNext;
};

}  // namespace tw
