/*
 * Feeds a stage's stored moves into InputController as if they were being played. While a request
 * is raised, stage initialization takes the list and entering play starts it a frame later; from
 * then on each action end schedules the next move, until the list runs out.
 */
#include "game/input/answer_player.h"

#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/scene/scene_object.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/model/direction.h"
#include "game/state/game_state_handler.h"

namespace tw {

GridPos AnswerPlayer::ToDirection(InputType input) {
  switch (input) {
    case InputType::XPlus:
      return {1, 0, 0};
    case InputType::XMinus:
      return {-1, 0, 0};
    case InputType::ZPlus:
      return {0, 0, 1};
    case InputType::ZMinus:
      return {0, 0, -1};
  }
  return Direction::Neutral;
}

void AnswerPlayer::Awake() {
  IsRequestAnswer = false;
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& stageData) {
        if (!IsRequestAnswer) return;
        // The router also signals an action end on entering play; false here keeps that from
        // scheduling a move beside pendingStart.
        isPlayingAnswer = false;
        // A move still due from the playback this load interrupted belongs to the old list.
        pendingNext.Dispose();
        answerInputs = stageData.AnswerInputs;
      })
      .AddTo(*this);
  GameStateHandler::OnPlayEvent()
      .Subscribe([this] {
        if (!IsRequestAnswer) return;
        pendingStart = Engine::I().GetReactive().DelayFrame(1, [this] {
          IsRequestAnswer = false;
          isPlayingAnswer = true;
          // PlayNextAnswer increments before reading, so the first move is index 0.
          currentAnswerIdx = -1;
          PlayNextAnswer();
        });
      })
      .AddTo(*this);
  InputRouter::OnActionEnd()
      .Subscribe([this] {
        if (!isPlayingAnswer) return;
        // The router lets go only after publishing the end of the turn.
        pendingNext = Engine::I().GetReactive().DelayFrame(1, [this] { PlayNextAnswer(); });
      })
      .AddTo(*this);
}

void AnswerPlayer::PlayNextAnswer() {
  ++currentAnswerIdx;
  // With three stored moves, the fourth call arrives at index 3 and ends playback.
  if (currentAnswerIdx < static_cast<int>(answerInputs.size())) {
    isPlayingAnswer = true;
    const GridPos direction = ToDirection(answerInputs[static_cast<size_t>(currentAnswerIdx)]);
    if (direction != Direction::Neutral) InputController::OnDebugMove(direction);
  } else {
    isPlayingAnswer = false;
  }
}

}  // namespace tw
